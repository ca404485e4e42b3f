// The write session against the simulated register on a pseudo-terminal: every way a real line
// ends a write, with its counts and text, the port released each time, the news a front end reads
// and the wake-ups it gets. The answer time-out is tested in virtual time (answer_timeout_test).

#include "write/write_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

#include "res/strings.h"
#include "sim/simulated_register.h"
#include "support/ecr_numbers.h"

namespace velior {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

constexpr auto kWriteLimit = 20s;  // far beyond any write here

std::vector<std::string> Rows(int count)
{
    std::vector<std::string> rows;
    for (int row = 1; row <= count; ++row) rows.push_back("W136;" + std::to_string(row) + ";0;");
    return rows;
}

// Reads a session's news as a front end does, recording every answered count it saw.
struct NewsReader {
    std::vector<std::size_t> counts;
    std::optional<SessionOutcome> outcome;

    bool WaitForOutcome(WriteSession& session)
    {
        const auto until = std::chrono::steady_clock::now() + kWriteLimit;
        while (!outcome && std::chrono::steady_clock::now() < until) {
            session.WaitForNews(counts.empty() ? 0 : counts.back(), 10ms);
            Read(session);
        }
        return outcome.has_value();
    }
    void Read(WriteSession& session)
    {
        const SessionNews news = session.TakeNews();
        if (counts.empty() || counts.back() != news.answered) counts.push_back(news.answered);
        if (news.outcome) {
            EXPECT_FALSE(outcome.has_value()) << "an outcome read twice";
            outcome = news.outcome;
        }
    }
};

class WriteSessionTest : public ::testing::Test {
protected:
    void StartRegister(sim::FaultOptions faults = {})
    {
        simulated = std::make_unique<sim::SimulatedRegister>(sim::SimulatorOptions{Ecrs("01"), faults, {}});
        ASSERT_TRUE(simulated->Start()) << simulated->StartError().message();
    }

    WriteRequest Request(int commands) const
    {
        return {{Rows(commands), WakeUp::ONCE_PER_RUN, {}, {}, {}}, {simulated ? simulated->DevicePath() : "", kLineSpeeds[0], {}}, {}};
    }

    // The port is free again: a second open of the same device succeeds.
    bool PortReusable() const
    {
        CSerialPortEx port;
        return port.Open(simulated->DevicePath(), kLineSpeeds[0]) == PORT_OPENED;
    }

    WriteSession::Services Services() { return {&Clock::Steady(), &wakeUpFlag, kAnswerTimeout}; }

    WakeUpFlag wakeUpFlag;  // fresh for each test: the process's flag would carry over
    std::unique_ptr<sim::SimulatedRegister> simulated;
};

// Each way a real line works a list through, with the news it gives on the way.
TEST_F(WriteSessionTest, EveryEndHasItsCountsAndTextAndReleasesThePort)
{
    struct Case {
        const char* name;
        sim::FaultOptions faults;
        WriteOutcome outcome;
        std::size_t answered;
        std::string text;
    };
    const std::string partLeft = strings::kPartOfLogoLeft;
    const std::string lineLost = strings::kWriteLinkLost;
    const std::vector<Case> cases = {
        {"every command answered", {}, WriteOutcome::SUCCEEDED, 3, strings::kWriteSucceeded},
        {"command 2 unanswered",
         {.noAnswer = 2},
         WriteOutcome::UNANSWERED,
         2,
         "Логотип записан не полностью: ЭККА не ответил на 1 из 3 команд. " + partLeft},
        {"command 2 refused",
         {.nakOn = 2},
         WriteOutcome::UNANSWERED,
         2,
         "Логотип записан не полностью: ЭККА отклонил 1 из 3 команд. " + partLeft},
        {"line lost after command 2",
         {.hangUpAfter = 2},
         WriteOutcome::LINK_LOST,
         2,
         lineLost + " Записано 2 из 3 команд. " + partLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRegister(c.faults);
        WakeUpFlag flag;
        std::atomic<int> wakeUps{0};
        WriteSession session({&Clock::Steady(), &flag, kAnswerTimeout}, [&] { ++wakeUps; });
        NewsReader reader;

        ASSERT_EQ(session.Start(Request(3)), std::nullopt);
        ASSERT_TRUE(reader.WaitForOutcome(session));

        const SessionOutcome& outcome = *reader.outcome;
        EXPECT_EQ(outcome.outcome, c.outcome);
        EXPECT_EQ(outcome.answered, c.answered);
        EXPECT_EQ(outcome.total, 3u);
        EXPECT_EQ(outcome.text, c.text);
        EXPECT_EQ(reader.counts.back(), c.answered);
        EXPECT_TRUE(std::is_sorted(reader.counts.begin(), reader.counts.end()));
        // A wake-up for each answered command and one for the end, the last of them given once
        // the session's threads are done.
        session.Stop();
        EXPECT_EQ(wakeUps.load(), static_cast<int>(c.answered) + 1);
        reader.Read(session);  // the outcome is not read again
        if (c.faults.hangUpAfter == 0) {
            EXPECT_TRUE(PortReusable());
        }
    }
}

// The register hangs up early in a long list: the write ends at the next request, told as a lost
// line with its count, long before the answer time-out would have ended it.
TEST_F(WriteSessionTest, LineLostPartOfTheWayEndsAtOnceAsALostLine)
{
    StartRegister({.hangUpAfter = 2});
    WriteSession session(Services());
    NewsReader reader;

    ASSERT_EQ(session.Start(Request(40)), std::nullopt);
    ASSERT_TRUE(reader.WaitForOutcome(session));

    EXPECT_EQ(reader.outcome->outcome, WriteOutcome::LINK_LOST);
    EXPECT_EQ(reader.outcome->answered, 2u);
    EXPECT_THAT(reader.outcome->text, HasSubstr("Записано 2 из 40 команд."));
}

TEST_F(WriteSessionTest, StopEndsThePassUnderWayReportsStoppedAndSendsNoEndSequence)
{
    StartRegister();
    WriteSession session(Services());
    ASSERT_EQ(session.Start(Request(30)), std::nullopt);
    ASSERT_TRUE(simulated->WaitUntil([](const sim::SimulatorSnapshot& s) { return s.commandsAnswered >= 2; }, 10s));

    session.Stop();

    const std::optional<SessionOutcome> outcome = session.TakeNews().outcome;  // there before Stop returned
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->outcome, WriteOutcome::STOPPED);
    EXPECT_GE(outcome->answered, 2u);
    EXPECT_LT(outcome->answered, 30u);
    EXPECT_THAT(outcome->text, HasSubstr(" " + std::to_string(outcome->answered) + " из 30 "));
    EXPECT_TRUE(PortReusable());
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(simulated->Snapshot().writesEnded, 0);
    session.Stop();  // a second stop does nothing
    EXPECT_EQ(session.TakeNews().outcome, std::nullopt);
}

TEST_F(WriteSessionTest, PortThatCannotBeOpenedIsNamedAndNothingFollows)
{
    WriteSession session(Services());
    WriteRequest request = Request(2);
    request.line.port = "/dev/velior-test-no-such-port";

    const std::optional<SessionOutcome> failed = session.Start(request);

    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->outcome, WriteOutcome::NOT_OPENED);
    EXPECT_EQ(failed->total, 2u);
    EXPECT_THAT(failed->text, HasSubstr("/dev/velior-test-no-such-port"));
    EXPECT_THAT(failed->text, HasSubstr("устройство не найдено"));
    session.Stop();
    EXPECT_EQ(session.TakeNews().outcome, std::nullopt);

    // The same session then writes to a port that is there.
    StartRegister();
    NewsReader reader;
    ASSERT_EQ(session.Start(Request(2)), std::nullopt);
    ASSERT_TRUE(reader.WaitForOutcome(session));
    EXPECT_EQ(reader.outcome->outcome, WriteOutcome::SUCCEEDED);
}

}  // namespace
}  // namespace velior
