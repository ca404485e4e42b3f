/*
 * Checks how the result of a write, its answered and total commands and whether the end sequence
 * went out, becomes an outcome and a text. One table runs OutcomeOf and OutcomeText on the same
 * result, so the two are held in agreement. The text for an interrupted write is checked apart,
 * from its two counts.
 */
#include "write/write_outcome.h"

#include <gtest/gtest.h>

#include "res/strings.h"

namespace velior {
namespace {

TEST(WriteOutcome, SuccessOnlyWithEveryCommandAnsweredAndTheEndSent)
{
    struct Case {
        const char* name;
        WriteResult result;
        WriteOutcome outcome;
        std::string text;
    };
    // The text counts missed commands, not answered ones: 3 of 5 answered reads as 2 of 5.
    const std::vector<Case> cases = {
        {"all answered, end sent", {5, 5, true}, WriteOutcome::SUCCEEDED, strings::kWriteSucceeded},
        {"two unanswered",
         {3, 5, true},
         WriteOutcome::UNANSWERED,
         "Логотип записан не полностью: ЭККА не ответил на 2 из 5 команд."},
        {"all answered, end lost", {5, 5, false}, WriteOutcome::LINK_LOST, strings::kWriteLinkLost},
        // The lost end says more than the missed commands: the register has not closed the write.
        {"unanswered and end lost", {1, 5, false}, WriteOutcome::LINK_LOST, strings::kWriteLinkLost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OutcomeOf(c.result), c.outcome);
        EXPECT_EQ(OutcomeText(c.result), c.text);
    }
    EXPECT_EQ(InterruptedText(12, 201), "Запись прервана: записано 12 из 201 команд.");
}

}  // namespace
}  // namespace velior
