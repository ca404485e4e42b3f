// The write session against the simulated register on a pseudo-terminal: every way a write ends,
// with its counts and text, the port released each time, and the reports in their order.

#include "write/write_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "res/strings.h"
#include "sim/simulated_register.h"

namespace velior {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

constexpr auto kWriteLimit = 20s;  // far beyond any write here

// Records the reports as a front end would receive them.
class Recorder final : public WriteSessionEvents {
public:
    void OnStep(std::size_t answered, std::size_t total) override
    {
        std::lock_guard lock(mutex);
        steps.push_back(answered);
        EXPECT_EQ(total, expectedTotal);
        EXPECT_TRUE(ends.empty()) << "a step after the end";
    }
    void OnEnded(const SessionOutcome& outcome) override
    {
        std::lock_guard lock(mutex);
        ends.push_back(outcome);
        changed.notify_all();
    }
    bool WaitForEnd()
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, kWriteLimit, [&] { return !ends.empty(); });
    }

    std::size_t expectedTotal = 0;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::size_t> steps;
    std::vector<SessionOutcome> ends;
};

std::vector<std::string> Rows(int count)
{
    std::vector<std::string> rows;
    for (int row = 1; row <= count; ++row) rows.push_back("W136;" + std::to_string(row) + ";0;");
    return rows;
}

class WriteSessionTest : public ::testing::Test {
protected:
    void StartRegister(sim::FaultOptions faults = {})
    {
        simulated = std::make_unique<sim::SimulatedRegister>(sim::SimulatorOptions{"01", faults, {}});
        ASSERT_TRUE(simulated->Start()) << simulated->StartError().message();
    }

    WriteRequest Request(int commands, int wakeUpMode = 1) const
    {
        return {Rows(commands), simulated ? simulated->DevicePath() : "", kLineSpeeds[0], "01", wakeUpMode};
    }

    // The port is free again: a second open of the same device succeeds.
    bool PortReusable() const
    {
        CSerialPortEx port;
        return port.Open(simulated->DevicePath(), kLineSpeeds[0]) == PORT_OPENED;
    }

    WakeUpFlag wakeUpFlag;  // fresh for each test: the process's flag would carry over
    Recorder recorder;
    std::unique_ptr<sim::SimulatedRegister> simulated;
};

// Each way a list can be worked through or given up, with the steps it reports before its end.
TEST_F(WriteSessionTest, EveryEndHasItsCountsAndTextAndReleasesThePort)
{
    struct Case {
        const char* name;
        sim::FaultOptions faults;
        int commands;
        WriteOutcome outcome;
        std::size_t answered;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"every command answered", {}, 3, WriteOutcome::SUCCEEDED, 3, strings::kWriteSucceeded},
        {"command 2 unanswered",
         {.noAnswer = 2},
         3,
         WriteOutcome::UNANSWERED,
         2,
         "Логотип записан не полностью: ЭККА не ответил на 1 из 3 команд."},
        {"line lost after command 2", {.hangUpAfter = 2}, 3, WriteOutcome::LINK_LOST, 2, strings::kWriteLinkLost},
        // Two answers, then nothing for longer than the time-out: counted from the last answer.
        {"silent after two commands", {.hangUpAfter = 2}, 30, WriteOutcome::TIMED_OUT, 2, strings::kWriteTimedOut},
        {"silent from the start", {.silent = true}, 30, WriteOutcome::TIMED_OUT, 0, strings::kWriteTimedOut},
    };
    // Longer than an unanswered command's pass (the 500 ms deadline and the pauses), shorter than a list.
    constexpr auto kTimeout = 1500ms;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRegister(c.faults);
        Recorder events;
        events.expectedTotal = static_cast<std::size_t>(c.commands);
        WakeUpFlag flag;
        WriteSession session(events, {&Clock::Steady(), &flag, kTimeout});

        const auto started = std::chrono::steady_clock::now();
        ASSERT_EQ(session.Start(Request(c.commands)), std::nullopt);
        ASSERT_TRUE(events.WaitForEnd());
        const auto endedAfter = std::chrono::steady_clock::now() - started;

        ASSERT_EQ(events.ends.size(), 1u);
        const SessionOutcome& outcome = events.ends[0];
        EXPECT_EQ(outcome.outcome, c.outcome);
        EXPECT_EQ(outcome.answered, c.answered);
        EXPECT_EQ(outcome.total, static_cast<std::size_t>(c.commands));
        EXPECT_EQ(outcome.text, c.text);
        std::vector<std::size_t> expectedSteps;
        for (std::size_t i = 1; i <= c.answered; ++i) expectedSteps.push_back(i);
        EXPECT_EQ(events.steps, expectedSteps);
        // A timed-out write ends within the pass under way after the time-out, long before its list would.
        if (c.outcome == WriteOutcome::TIMED_OUT) {
            EXPECT_LT(endedAfter, kTimeout + 300ms * (c.answered + 1) + 1300ms);
        }
        if (c.faults.hangUpAfter == 0) {
            EXPECT_TRUE(PortReusable());
        }
    }
}

TEST_F(WriteSessionTest, StopEndsThePassUnderWayReportsStoppedAndSendsNoEndSequence)
{
    StartRegister();
    WriteSession session(recorder, {&Clock::Steady(), &wakeUpFlag, kAnswerTimeout});
    recorder.expectedTotal = 30;
    ASSERT_EQ(session.Start(Request(30)), std::nullopt);
    ASSERT_TRUE(simulated->WaitUntil([](const sim::SimulatorSnapshot& s) { return s.commandsAnswered >= 2; }, 10s));

    session.Stop();

    ASSERT_EQ(recorder.ends.size(), 1u);  // reported before Stop returned
    const SessionOutcome& outcome = recorder.ends[0];
    EXPECT_EQ(outcome.outcome, WriteOutcome::STOPPED);
    EXPECT_GE(outcome.answered, 2u);
    EXPECT_LT(outcome.answered, 30u);
    EXPECT_EQ(recorder.steps.size(), outcome.answered);
    EXPECT_THAT(outcome.text, HasSubstr(" " + std::to_string(outcome.answered) + " из 30 "));
    EXPECT_TRUE(PortReusable());
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(simulated->Snapshot().writesEnded, 0);
    session.Stop();  // a second stop does nothing
    EXPECT_EQ(recorder.ends.size(), 1u);
}

TEST_F(WriteSessionTest, PortThatCannotBeOpenedIsNamedAndNothingFollows)
{
    WriteSession session(recorder, {&Clock::Steady(), &wakeUpFlag, kAnswerTimeout});
    WriteRequest request = Request(2);
    request.port = "/dev/velior-test-no-such-port";

    const std::optional<SessionOutcome> failed = session.Start(request);

    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->outcome, WriteOutcome::NOT_OPENED);
    EXPECT_EQ(failed->total, 2u);
    EXPECT_THAT(failed->text, HasSubstr("/dev/velior-test-no-such-port"));
    EXPECT_THAT(failed->text, HasSubstr("устройство не найдено"));
    session.Stop();
    EXPECT_TRUE(recorder.ends.empty());

    // The same session then writes to a port that is there.
    StartRegister();
    recorder.expectedTotal = 2;
    ASSERT_EQ(session.Start(Request(2)), std::nullopt);
    ASSERT_TRUE(recorder.WaitForEnd());
    EXPECT_EQ(recorder.ends[0].outcome, WriteOutcome::SUCCEEDED);
}

}  // namespace
}  // namespace velior
