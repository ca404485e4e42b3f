#include "write/write_outcome.h"

#include <gtest/gtest.h>

#include "res/strings.h"

namespace velior {
namespace {

const std::string kPartLeft = " В ЭККА осталась только часть логотипа: запишите его еще раз.";

TEST(WriteOutcome, SuccessOnlyWithEveryCommandAnsweredAndTheEndSent)
{
    struct Case {
        const char* name;
        WriteResult result;
        WriteOutcome outcome;
        std::string text;
    };
    const std::string lost = "Логотип записан не полностью: связь с ЭККА прервана до конца записи.";
    const std::vector<Case> cases = {
        {"all answered, end sent", {5, 5, true}, WriteOutcome::SUCCEEDED, strings::kWriteSucceeded},
        {"two unanswered",
         {3, 5, true},
         WriteOutcome::UNANSWERED,
         "Логотип записан не полностью: ЭККА не ответил на 2 из 5 команд." + kPartLeft},
        // A lone NAK is a refusal, not silence; each is counted as what it was.
        {"one refused", {200, 201, true, 1}, WriteOutcome::UNANSWERED,
         "Логотип записан не полностью: ЭККА отклонил 1 из 201 команды." + kPartLeft},
        {"refused and unanswered", {197, 201, true, 1}, WriteOutcome::UNANSWERED,
         "Логотип записан не полностью: ЭККА не ответил на 3 и отклонил 1 из 201 команды." + kPartLeft},
        // Not one command taken: nothing of a new logo is in the register.
        {"none answered", {0, 5, true}, WriteOutcome::UNANSWERED,
         "Логотип записан не полностью: ЭККА не ответил на 5 из 5 команд."},
        {"all answered, end lost", {5, 5, false}, WriteOutcome::LINK_LOST,
         lost + " Записано 5 из 5 команд." + kPartLeft},
        // The lost end says more than the missed commands: the register has not closed the write.
        {"unanswered and end lost", {1, 5, false}, WriteOutcome::LINK_LOST,
         lost + " Записано 1 из 5 команд." + kPartLeft},
        {"line lost part of the way", {57, 201, false, 0, true}, WriteOutcome::LINK_LOST,
         lost + " Записано 57 из 201 команды." + kPartLeft},
        {"line lost before any answer", {0, 201, false, 0, true}, WriteOutcome::LINK_LOST,
         lost + " Записано 0 из 201 команды."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OutcomeOf(c.result), c.outcome);
        EXPECT_EQ(OutcomeText(c.result), c.text);
    }
}

// However a write stops part of the way, its text says how far it got and, once the register has
// taken commands, that it holds part of a logo to be written again.
TEST(WriteOutcome, StoppedAndTimedOutWritesSayHowFarAndWhatIsLeft)
{
    EXPECT_EQ(InterruptedText(12, 201), "Запись прервана: записано 12 из 201 команды." + kPartLeft);
    EXPECT_EQ(InterruptedText(0, 201), "Запись прервана: записано 0 из 201 команды.");
    EXPECT_EQ(TimedOutText(40, 201), "Время ожидания ответа от ЭККА истекло. Записано 40 из 201 команды." + kPartLeft);
    EXPECT_EQ(TimedOutText(0, 201), "Время ожидания ответа от ЭККА истекло. Записано 0 из 201 команды.");
}

}  // namespace
}  // namespace velior
