// The write dialog's behaviour, once for both windows: the model against the register's own
// protocol on a fake line in virtual time, a view that records what it is told to draw and show,
// and the wake-ups delivered as a window's event loop delivers them.

#include "window/write_dialog_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "res/strings.h"
#include "settings/layered_settings.h"
#include "settings/remembered_choices.h"
#include "sim/register_protocol.h"
#include "support/ecr_numbers.h"
#include "support/fake_line.h"
#include "support/state_home.h"
#include "support/temp_folder.h"
#include "support/virtual_clock.h"

namespace velior {
namespace {

using namespace std::chrono_literals;
using test::Arrival;
using test::FakeDevice;
using test::VirtualClock;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr auto kRealLimit = 10s;  // real time: far beyond any case here
const std::string kSucceeded = strings::kWriteSucceeded;
const std::string kPartLeft = " В ЭККА осталась только часть логотипа: запишите его еще раз.\n";

class MemoryStore final : public SettingsStore {
public:
    std::optional<std::string> ReadText(std::string_view key) override
    {
        const auto found = texts.find(std::string(key));
        return found == texts.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<std::int32_t> ReadNumber(std::string_view key) override
    {
        const auto found = numbers.find(std::string(key));
        return found == numbers.end() ? std::nullopt : std::optional(found->second);
    }
    void WriteText(std::string_view key, std::string_view text) override { texts[std::string(key)] = text; }
    void WriteNumber(std::string_view key, std::int32_t number) override { numbers[std::string(key)] = number; }

    std::map<std::string, std::string> texts;
    std::map<std::string, std::int32_t> numbers;
};

// What the dialog showed in a box, and what was drawn when it came.
struct Box {
    bool question = false;
    Severity severity = Severity::INFORMATION;  // of a message
    std::string text;
    WriteDialogState drawn;
};

// The window: records, answers the questions from a script (Yes once it is empty), and may act
// while a box is open, as a nested event loop lets the program do.
class ScriptedView final : public WriteDialogView {
public:
    void Draw(const WriteDialogState& state) override { drawn = state; }
    void Tell(Severity severity, const std::string& text) override
    {
        boxes.push_back({false, severity, text, drawn});
        if (whileShown) whileShown(boxes.back());
    }
    bool Ask(const std::string& question) override
    {
        boxes.push_back({true, Severity::INFORMATION, question, drawn});
        if (whileShown) whileShown(boxes.back());
        if (answers.empty()) return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Close() override { closed = true; }

    WriteDialogState drawn;
    std::vector<Box> boxes;
    std::deque<bool> answers;
    std::function<void(const Box&)> whileShown;
    bool closed = false;
};

// The wake-ups the model posted, in order, as a window's queue holds them.
class WakeUpQueue {
public:
    void Post(WakeUpToken token)
    {
        std::lock_guard lock(mutex);
        waiting.push_back(token);
        posted.push_back(token);
        arrived.notify_all();
    }
    // Delivers wake-ups until `done`; false after kRealLimit.
    bool DeliverUntil(WriteDialogModel& model, const std::function<bool()>& done)
    {
        const auto until = std::chrono::steady_clock::now() + kRealLimit;
        while (!done()) {
            std::unique_lock lock(mutex);
            if (!arrived.wait_until(lock, until, [&] { return !waiting.empty(); })) return false;
            const WakeUpToken token = waiting.front();
            waiting.pop_front();
            lock.unlock();
            model.OnWakeUp(token);
        }
        return true;
    }
    // A new dialog: the wake-ups of the one before are gone with its window.
    void Clear()
    {
        std::lock_guard lock(mutex);
        waiting.clear();
        posted.clear();
    }
    WakeUpToken Last() const
    {
        std::lock_guard lock(mutex);
        return posted.back();
    }

private:
    mutable std::mutex mutex;
    std::condition_variable arrived;
    std::deque<WakeUpToken> waiting;
    std::vector<WakeUpToken> posted;
};

// How the register on the line behaves.
struct Register {
    std::string numbers = "01";
    sim::FaultOptions faults{};
    std::uint32_t speed = 0;  // answers at this line speed only; 0: at any
    int holdAfter = -1;       // once this many commands are answered, the line waits for Release
};

WriteOffer LogoWrite(int rows, EcrModel model)
{
    LogoArea area(kLogoAreaWidth, rows);
    for (int y = 0; y < rows; ++y) area.SetBlack(y, y);
    return OfferWrite(area, model, LogoPlacement::BETWEEN_RECEIPTS);
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class WriteDialogModelTest : public ::testing::Test {
protected:
    WriteDialogModelTest() : refusing(clock)
    {
        refusing.Refuse(test::SetupStep::ApplySettings, std::errc::invalid_argument);
    }
    ~WriteDialogModelTest() override
    {
        Release();
        if (releaser.joinable()) releaser.join();
    }

    // A new register on a new line; a held line of the one before is let go.
    void Play(Register played)
    {
        Release();
        if (releaser.joinable()) releaser.join();
        {
            std::lock_guard lock(gateMutex);
            released = false;
        }
        device = std::make_unique<FakeDevice>(clock);
        protocol = std::make_shared<sim::RegisterProtocol>(Ecrs(played.numbers), played.faults);
        device->SetResponder([this, played, protocol = protocol, line = device.get()](const Bytes& written) {
            std::vector<Arrival> arrivals;
            if (played.speed != 0 && line->Baud() != played.speed) return arrivals;
            if (played.holdAfter >= 0 && protocol->State().commandsAnswered >= played.holdAfter) {
                std::unique_lock lock(gateMutex);
                if (!gateOpened.wait_for(lock, kRealLimit, [&] { return released; })) released = true;
            }
            for (const sim::ProtocolEvent& event : protocol->Feed(written.data(), written.size())) {
                for (const Bytes& bytes : event.writes) arrivals.push_back({2ms, bytes});
                if (event.kind == sim::ProtocolEvent::Kind::HangUp) line->Vanish(3ms);
            }
            return arrivals;
        });
    }

    void Release()
    {
        std::lock_guard lock(gateMutex);
        released = true;
        gateOpened.notify_all();
    }
    // The held line goes on a moment later: after a stop asked now has reached the session.
    void ReleaseSoon()
    {
        releaser = std::thread([this] {
            std::this_thread::sleep_for(20ms);
            Release();
        });
    }

    std::unique_ptr<WriteDialogModel> Open(int rows = 3, EcrModel ecrModel = EcrModel::QS480B)
    {
        const PortOpener open = [this](CSerialPortEx& port, const std::string& name, std::uint32_t speed) {
            return port.Open((portWorks ? *device : refusing).Connect(), name, speed);
        };
        wakeUps.Clear();
        WriteDialogModel::Services services;
        services.write = {&clock, &wakeUpFlag, answerTimeout, open};
        services.search = {&clock, open};
        services.settings = settings != nullptr ? settings : &store;
        auto model = std::make_unique<WriteDialogModel>(LogoWrite(rows, ecrModel), services, view,
                                                        [this](WakeUpToken token) { wakeUps.Post(token); });
        model->Start();
        return model;
    }

    // Presses a button and delivers the wake-ups until a new box has been shown.
    bool PressUntilBox(WriteDialogModel& model, void (WriteDialogModel::*press)())
    {
        const std::size_t before = view.boxes.size();
        (model.*press)();
        return wakeUps.DeliverUntil(model, [&] { return view.boxes.size() > before; });
    }

    VirtualClock clock;
    std::unique_ptr<FakeDevice> device;
    FakeDevice refusing;  // a line that cannot be set up
    bool portWorks = true;
    std::shared_ptr<sim::RegisterProtocol> protocol;
    WakeUpFlag wakeUpFlag;
    std::chrono::milliseconds answerTimeout = kAnswerTimeout;
    MemoryStore store;
    SettingsStore* settings = nullptr;  // another store than `store`, when set
    ScriptedView view;
    WakeUpQueue wakeUps;
    std::mutex gateMutex;
    std::condition_variable gateOpened;
    bool released = false;
    std::thread releaser;
};

// Each way a write ends, as the dialog shows it: the box's icon and text (what to check and the
// journal's line after it), the bar when it came, what is enabled then, and whether the next
// "Записать" asks the Z-report question again (after a success only: the next register) or tries
// the same register again at once.
TEST_F(WriteDialogModelTest, EachOutcomeIsToldAndTheNextWriteOffered)
{
    struct Case {
        const char* name;
        Register played;
        int rows;
        bool portWorks;
        Severity severity;
        std::string text;  // then the journal's line, for every outcome but the success
        std::size_t progress;
        bool asksAgain;
    };
    const std::vector<Case> cases = {
        {"success", {}, 3, true, Severity::INFORMATION, kSucceeded, 4, true},
        {"command 2 unanswered", {.faults = {.noAnswer = 2}}, 3, true, Severity::WARNING,
         "Логотип записан не полностью: ЭККА не ответил на 1 из 4 команд." + kPartLeft + "Проверьте кабель.", 3,
         false},
        {"command 2 refused", {.faults = {.nakOn = 2}}, 3, true, Severity::WARNING,
         "Логотип записан не полностью: ЭККА отклонил 1 из 4 команд." + kPartLeft + "Проверьте кабель.", 3, false},
        {"line lost after command 2", {.faults = {.hangUpAfter = 2}}, 30, true, Severity::WARNING,
         "Логотип записан не полностью: связь с ЭККА прервана до конца записи. Записано 2 из 31 команды." + kPartLeft +
             "Проверьте, что кабель и адаптер подключены, а ЭККА включен.",
         2, false},
        {"silent register", {.faults = {.silent = true}}, 20, true, Severity::CRITICAL,
         "Время ожидания ответа от ЭККА истекло. Записано 0 из 21 команды.\n" +
             std::string(strings::kCheckSettingsInDialog),
         0, false},
        {"port that cannot be opened", {}, 3, false, Severity::CRITICAL, "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view = {};
        Play(c.played);
        portWorks = c.portWorks;
        auto model = Open(c.rows);
        EXPECT_EQ(view.drawn.progressTop, static_cast<std::size_t>(c.rows + 1));
        const Clock::TimePoint pressed = clock.Now();

        model->OnWrite();
        if (c.portWorks) {
            EXPECT_FALSE(view.drawn.writeEnabled);
            EXPECT_FALSE(view.drawn.findEnabled);
        }
        ASSERT_TRUE(wakeUps.DeliverUntil(*model, [&] { return !view.boxes.empty(); }));

        ASSERT_EQ(view.boxes.size(), 1u);
        const Box& told = view.boxes[0];
        EXPECT_FALSE(told.question);
        EXPECT_EQ(told.severity, c.severity);
        if (c.severity == Severity::INFORMATION) {
            EXPECT_EQ(told.text, c.text);
        } else if (c.portWorks) {
            EXPECT_THAT(told.text, StartsWith(c.text + "\nЖурнал обмена: "));
        } else {
            EXPECT_THAT(told.text, HasSubstr("COM1"));
        }
        EXPECT_EQ(told.drawn.progress, c.progress);
        EXPECT_EQ(told.drawn.progressTop, static_cast<std::size_t>(c.rows + 1));
        EXPECT_TRUE(view.drawn.writeEnabled);
        EXPECT_TRUE(view.drawn.findEnabled);
        EXPECT_FALSE(view.closed);
        EXPECT_FALSE(device->Connected()) << "the port is released however the write ended";
        if (std::string(c.name) == "silent register") {
            // The time-out, then at most the pass under way: a wake-up's deadline and the pauses.
            EXPECT_GE(clock.Now() - pressed, kAnswerTimeout);
            EXPECT_LT(clock.Now() - pressed, kAnswerTimeout + 800ms + 500ms);
        }

        // The next press: the register answers now (the cable put right).
        Play({});
        portWorks = true;
        view.answers = {false};
        model->OnWrite();
        if (c.asksAgain) {
            ASSERT_EQ(view.boxes.size(), 2u);
            EXPECT_TRUE(view.boxes[1].question);
            EXPECT_EQ(view.boxes[1].text, ZReportQuestion());
            EXPECT_TRUE(view.drawn.writeEnabled) << "No: nothing written";
            EXPECT_EQ(protocol->State().frames, 0);
            model->OnWrite();  // Yes
            ASSERT_EQ(view.boxes.size(), 3u);
            EXPECT_TRUE(view.boxes[2].question);
        }
        EXPECT_FALSE(view.drawn.writeEnabled);
        EXPECT_EQ(view.drawn.progress, 0u) << "the bar of the write before goes";
        const std::size_t asked = view.boxes.size();
        ASSERT_TRUE(wakeUps.DeliverUntil(*model, [&] { return view.boxes.size() > asked; }));
        EXPECT_EQ(view.boxes.back().text, kSucceeded);
        EXPECT_EQ(protocol->State().writesEnded, 1);
    }
}

// Closing while a write runs asks first. "No": the write goes on to its end, and closing then asks
// nothing. "Yes": the write is stopped (no end sequence), how far it got is told, the port is free
// and the dialog closes. A write that ends while the question is open is told there, and "Yes"
// then closes without stopping anything.
TEST_F(WriteDialogModelTest, ClosingDuringAWriteAsksFirst)
{
    struct Case {
        const char* name;
        bool answer;
        bool endsWhileAsked;
    };
    for (const Case& c : {Case{"No", false, false}, Case{"Yes", true, false}, Case{"ended meanwhile", true, true}}) {
        SCOPED_TRACE(c.name);
        view = {};
        Play({.holdAfter = 2});
        auto model = Open(30);
        model->OnWrite();
        ASSERT_TRUE(wakeUps.DeliverUntil(*model, [&] { return view.drawn.progress >= 2; }));
        view.answers = {c.answer};
        bool acted = false;
        view.whileShown = [&](const Box& box) {
            if (!box.question || acted) return;
            acted = true;
            if (!c.endsWhileAsked) {
                (c.answer ? ReleaseSoon() : Release());
                return;
            }
            Release();
            EXPECT_TRUE(wakeUps.DeliverUntil(*model, [&] { return view.boxes.size() == 2; }));
        };
        model->OnClose();

        ASSERT_GE(view.boxes.size(), 1u);
        EXPECT_TRUE(view.boxes[0].question);
        EXPECT_EQ(view.boxes[0].text, strings::kStopWriteQuestion);
        if (!c.answer) {
            EXPECT_FALSE(view.closed);
            ASSERT_TRUE(wakeUps.DeliverUntil(*model, [&] { return view.boxes.size() == 2; }));
            EXPECT_EQ(view.boxes[1].text, kSucceeded);
            model->OnClose();
            EXPECT_EQ(view.boxes.size(), 2u) << "over: closing asks nothing";
        } else if (c.endsWhileAsked) {
            ASSERT_EQ(view.boxes.size(), 2u);
            EXPECT_EQ(view.boxes[1].text, kSucceeded);
        } else {
            ASSERT_EQ(view.boxes.size(), 2u);
            EXPECT_EQ(view.boxes[1].severity, Severity::WARNING);
            EXPECT_THAT(view.boxes[1].text,
                        StartsWith(InterruptedText(protocol->State().commandsAnswered, 31) + "\nЖурнал обмена: "));
            EXPECT_FALSE(view.boxes[1].drawn.writeEnabled) << "told before the dialog goes";
            EXPECT_EQ(protocol->State().writesEnded, 0) << "a stopped write sends no end sequence";
        }
        EXPECT_TRUE(view.closed);
        EXPECT_FALSE(device->Connected()) << "the port is released";
    }
}

// The system ends the program during a write: stopped as the user's stop does, nothing asked or
// told, the dialog closed, and the journal and history.csv say it was stopped.
TEST_F(WriteDialogModelTest, TheSystemsEndStopsTheWriteSilentlyAndRecordsIt)
{
    test::TempFolder state("конец");
    std::unique_ptr<WriteDialogModel> model;
    {
        const test::StateHome home(state.Path());
        Play({.holdAfter = 2});
        model = Open(30);
        model->OnWrite();
        ASSERT_TRUE(wakeUps.DeliverUntil(*model, [&] { return view.drawn.progress >= 2; }));
        ReleaseSoon();
        model->EndForSystem();
    }
    EXPECT_TRUE(view.boxes.empty());
    EXPECT_TRUE(view.closed);
    EXPECT_EQ(protocol->State().writesEnded, 0);
    EXPECT_FALSE(device->Connected());
    model->OnWrite();
    EXPECT_TRUE(view.boxes.empty()) << "a closed dialog writes nothing";

    const std::filesystem::path folder = state.Path() / "velior" / "journal";
    EXPECT_THAT(ReadFile(folder / "history.csv"), HasSubstr("stopped"));
    int journals = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".txt") continue;
        ++journals;
        EXPECT_THAT(ReadFile(entry.path()), HasSubstr("итог: stopped"));
    }
    EXPECT_EQ(journals, 1);
}

// "Найти ЭККА" from the lists' choice: found at the choice in one probe, or as 01 at another speed
// after the other speeds of the choice's number; meanwhile both buttons are disabled and the bar
// counts the probes. Found: the lists show it, it is remembered (a dialog opened next starts on
// it), and the write that follows goes to it. Nobody there: a warning, nothing remembered.
TEST_F(WriteDialogModelTest, FindSetsTheListsToTheRegisterFoundAndRemembersIt)
{
    struct Case {
        const char* name;
        Register played;
        ChoicePositions chosen;  // port, speed, number
        std::optional<LineSettings> found;
        Clock::Duration limit;
    };
    const std::vector<Case> cases = {
        {"at the choice", {.numbers = "03", .speed = 9600}, {0, 1, 3}, LineSettings{"COM1", 9600, *EcrNumber::OfValue(3)},
         600ms},
        {"01 at another speed", {.numbers = "01", .speed = 38400}, {0, 0, 1},
         LineSettings{"COM1", 38400, EcrNumber()}, 5 * 500ms + 300ms},
        {"nobody there", {.faults = {.silent = true}}, {0, 0, 1}, std::nullopt, 24h},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view = {};
        store = {};
        Play(c.played);
        auto model = Open(3);
        model->OnChooseSpeed(c.chosen.speed);
        model->OnChooseNumber(c.chosen.number);
        const Clock::TimePoint pressed = clock.Now();

        model->OnFind();
        EXPECT_FALSE(view.drawn.writeEnabled);
        EXPECT_FALSE(view.drawn.findEnabled);
        EXPECT_GE(view.drawn.progressTop, 800u);
        EXPECT_THAT(view.drawn.progressText, StartsWith("Поиск ЭККА: "));
        ASSERT_TRUE(wakeUps.DeliverUntil(*model, [&] { return !view.boxes.empty(); }));
        EXPECT_LT(clock.Now() - pressed, c.limit);

        ASSERT_EQ(view.boxes.size(), 1u);
        EXPECT_TRUE(view.drawn.writeEnabled);
        EXPECT_TRUE(view.drawn.findEnabled);
        EXPECT_EQ(view.drawn.progressTop, 4u) << "back to the write's header and three rows";
        EXPECT_EQ(view.drawn.progress, 0u);
        EXPECT_EQ(view.drawn.progressText, "");
        EXPECT_EQ(protocol->State().frames, 0) << "a search writes nothing";
        if (!c.found) {
            EXPECT_EQ(view.boxes[0].severity, Severity::WARNING);
            EXPECT_TRUE(store.texts.empty() && store.numbers.empty());
            continue;
        }
        EXPECT_EQ(view.boxes[0].severity, Severity::INFORMATION);
        EXPECT_THAT(view.boxes[0].text, StartsWith(FoundText({*c.found, {}})));
        const ChoicePositions at = PositionsOf(*c.found);
        EXPECT_EQ(view.boxes[0].drawn.chosen.speed, at.speed) << "the lists are set before it is told";
        EXPECT_EQ(view.drawn.chosen.number, at.number);
        EXPECT_EQ(LoadLine(store, {"COM1"}), *c.found);

        ASSERT_TRUE(PressUntilBox(*model, &WriteDialogModel::OnWrite));
        EXPECT_EQ(view.boxes.back().text, kSucceeded);
        const auto next = Open(3);  // draws what it starts on
        EXPECT_EQ(view.drawn.chosen.speed, at.speed);
        EXPECT_EQ(view.drawn.chosen.number, at.number);
    }
}

// What an administrator enforces: the lists show it and keep it, the search keeps to it, nothing is
// stored over it, and the journals go to the folder set for the machine.
TEST_F(WriteDialogModelTest, EnforcedValuesAreShownKeptAndSearchedWithin)
{
    test::TempFolder journals("журналы");
    MemoryStore policy;
    policy.numbers = {{"Speed", 9600}, {"EcrNumber", 3}};
    policy.texts = {{"JournalFolder", journals.Utf8("")}};
    MemoryStore nothing;
    LayeredSettings layered(policy, store, nothing);
    settings = &layered;
    store.numbers = {{"Speed", 38400}};  // the user's own, from before the policy

    Play({.numbers = "03", .speed = 9600});
    auto model = Open(3);
    const ChoicePositions enforced = PositionsOf({"COM1", 9600, *EcrNumber::OfValue(3)});
    EXPECT_FALSE(view.drawn.portLocked);
    EXPECT_TRUE(view.drawn.speedLocked);
    EXPECT_TRUE(view.drawn.numberLocked);
    EXPECT_EQ(view.drawn.chosen, enforced);
    model->OnChooseSpeed(0);
    model->OnChooseNumber(1);

    model->OnFind();
    // One probe a port: the enforced speed and number only (unlocked, 100 numbers at 9 speeds).
    EXPECT_LT(view.drawn.progressTop, 100u);
    ASSERT_TRUE(wakeUps.DeliverUntil(*model, [&] { return !view.boxes.empty(); }));
    EXPECT_EQ(view.boxes[0].severity, Severity::INFORMATION) << view.boxes[0].text;
    EXPECT_EQ(view.drawn.chosen, enforced);

    ASSERT_TRUE(PressUntilBox(*model, &WriteDialogModel::OnWrite));
    EXPECT_EQ(view.boxes.back().text, kSucceeded);
    EXPECT_EQ(store.numbers.at("Speed"), 38400) << "not stored over";
    EXPECT_FALSE(store.numbers.contains("EcrNumber"));
    EXPECT_TRUE(std::filesystem::exists(journals.PathOf("history.csv")));
}

// A success is remembered once told; a failed write is not.
TEST_F(WriteDialogModelTest, TheLineOfASuccessIsRememberedAfterItIsTold)
{
    Play({.numbers = "07"});
    auto model = Open(3, EcrModel::QS480A);  // a wake-up before each command: 05 gets no answer
    model->OnChooseSpeed(2);
    model->OnChooseNumber(5);
    ASSERT_TRUE(PressUntilBox(*model, &WriteDialogModel::OnWrite));
    EXPECT_TRUE(store.numbers.empty()) << "nobody answers 05";

    bool rememberedWhileTold = true;
    view.whileShown = [&](const Box&) { rememberedWhileTold = !store.numbers.empty(); };
    model->OnChooseNumber(7);
    ASSERT_TRUE(PressUntilBox(*model, &WriteDialogModel::OnWrite));
    EXPECT_EQ(view.boxes.back().text, kSucceeded);
    EXPECT_FALSE(rememberedWhileTold);
    EXPECT_EQ(LoadLine(store, {"COM1"}), (LineSettings{"COM1", kLineSpeeds[2], *EcrNumber::OfValue(7)}));
}

// Closing during a search stops it within the probe under way: the port free, nothing told.
TEST_F(WriteDialogModelTest, ClosingStopsTheSearchAndFreesThePort)
{
    Play({.faults = {.silent = true}});
    auto model = Open(3);
    model->OnFind();
    ASSERT_TRUE(wakeUps.DeliverUntil(*model, [&] { return view.drawn.progress >= 2; }));
    EXPECT_THAT(view.drawn.progressText, HasSubstr("осталось не более"));

    model->OnClose();
    EXPECT_TRUE(view.closed);
    EXPECT_TRUE(view.boxes.empty());
    EXPECT_FALSE(device->Connected());
}

// A wake-up of a write or search that is no longer under way changes nothing, whichever came
// after it: the bar stays as the last outcome left it.
TEST_F(WriteDialogModelTest, ALateWakeUpChangesNothing)
{
    Play({});
    auto model = Open(3);
    ASSERT_TRUE(PressUntilBox(*model, &WriteDialogModel::OnWrite));
    const WakeUpToken write = wakeUps.Last();
    ASSERT_TRUE(PressUntilBox(*model, &WriteDialogModel::OnFind));
    const WakeUpToken search = wakeUps.Last();
    ASSERT_EQ(view.boxes.size(), 2u);
    const WriteDialogState afterSearch = view.drawn;
    EXPECT_EQ(afterSearch.progress, 0u);

    for (const WakeUpToken late : {search, write}) {
        model->OnWakeUp(late);
        EXPECT_EQ(view.drawn, afterSearch) << late;
    }

    // During the next write, the search's wake-up does not move its bar.
    Play({.holdAfter = 1});
    model->OnChooseNumber(1);
    view.answers = {true};
    model->OnWrite();
    ASSERT_TRUE(wakeUps.DeliverUntil(*model, [&] { return view.drawn.progress >= 1; }));
    const WriteDialogState writing = view.drawn;
    model->OnWakeUp(search);
    EXPECT_EQ(view.drawn, writing);
    Release();
    ASSERT_TRUE(wakeUps.DeliverUntil(*model, [&] { return view.boxes.size() == 4; }));
    EXPECT_EQ(view.boxes.back().text, kSucceeded);
}

}  // namespace
}  // namespace velior
