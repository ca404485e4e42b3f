// The write session's answer time-out on its own clock: a register played by the register's own
// protocol on a fake line in virtual time, so that each case runs its seconds in microseconds.

#include <gtest/gtest.h>

#include <memory>

#include "sim/register_protocol.h"
#include "support/fake_line.h"
#include "support/virtual_clock.h"
#include "write/write_session.h"
#include "support/ecr_numbers.h"

namespace velior {
namespace {

using test::Arrival;
using test::FakeDevice;
using test::VirtualClock;
using namespace std::chrono_literals;

constexpr auto kRealLimit = 10s;  // real time: far beyond any case here
constexpr auto kPass = kExchangeDeadline + kWakeUpPause + kCommandPause;  // the longest pass

struct Register {
    int answeredCommands = -1;         // then silent; -1: answers every command
    Clock::Duration replyAfter = 2ms;  // each answer this long after the request
};

class AnswerTimeoutTest : public ::testing::Test {
protected:
    AnswerTimeoutTest() : device(clock) {}

    // The register's protocol answers until it has answered `answeredCommands` commands.
    void Play(Register played)
    {
        auto protocol = std::make_shared<sim::RegisterProtocol>(Ecrs("01"), sim::FaultOptions{});
        device.SetResponder([protocol, played](const Bytes& written) {
            std::vector<Arrival> arrivals;
            if (played.answeredCommands >= 0 && protocol->State().commandsAnswered >= played.answeredCommands)
                return arrivals;
            for (const sim::ProtocolEvent& event : protocol->Feed(written.data(), written.size()))
                for (const Bytes& bytes : event.writes) arrivals.push_back({played.replyAfter, bytes});
            return arrivals;
        });
    }

    // Writes `commands` commands, once-per-run woken, and waits for the outcome.
    SessionOutcome Write(int commands, std::chrono::milliseconds timeout)
    {
        WriteSession::Services services{&clock, &flag, timeout,
                                        [this](CSerialPortEx& port, const std::string& name, std::uint32_t speed) {
                                            return port.Open(device.Connect(), name, speed);
                                        }};
        WriteSession session(services);
        CommandList list;
        for (int row = 1; row <= commands; ++row) list.push_back("W136;" + std::to_string(row) + ";0;");
        started = clock.Now();
        EXPECT_EQ(session.Start({{list, WakeUp::ONCE_PER_RUN, {}, {}, {}}, {"COM1", kLineSpeeds[0], EcrNumber()}, {}}), std::nullopt);
        const auto until = std::chrono::steady_clock::now() + kRealLimit;
        for (;;) {
            session.WaitForNews(0, 10ms);
            if (std::optional<SessionOutcome> ended = session.TakeNews().outcome) {
                took = clock.Now() - started;
                return *ended;
            }
            if (std::chrono::steady_clock::now() > until) {
                ADD_FAILURE() << "no outcome";
                return {};
            }
        }
    }

    VirtualClock clock;
    FakeDevice device;
    WakeUpFlag flag;
    Clock::TimePoint started;
    Clock::Duration took{};
};

TEST_F(AnswerTimeoutTest, SilenceLongerThanTheTimeOutEndsTheWriteAfterThePassUnderWay)
{
    struct Case {
        const char* name;
        Register played;
        std::size_t answered;
    };
    const Case cases[] = {
        {"silent from the start", {0}, 0},
        {"silent after two commands", {2}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play(c.played);
        const SessionOutcome ended = Write(30, 3000ms);
        EXPECT_EQ(ended.outcome, WriteOutcome::TIMED_OUT);
        EXPECT_EQ(ended.answered, c.answered);
        EXPECT_EQ(ended.total, 30u);
        EXPECT_EQ(ended.text, TimedOutText(c.answered, 30));
        EXPECT_FALSE(device.Connected());  // the port is released
        // Counted from the last answer: at least the time-out, at most one pass more.
        EXPECT_GE(took, 3000ms);
        EXPECT_LT(took, 3000ms + kPass * static_cast<int>(c.answered + 1));
    }
}

// Thirty commands take about 3.2 s, three times the time-out: what counts is the time since the last
// answer, not since the start.
TEST_F(AnswerTimeoutTest, AWriteLongerThanTheTimeOutGoesOnWhileCommandsAreAnswered)
{
    Play({});
    const SessionOutcome ended = Write(30, 1000ms);
    EXPECT_EQ(ended.outcome, WriteOutcome::SUCCEEDED);
    EXPECT_EQ(ended.answered, 30u);
    EXPECT_GT(took, 3 * 1000ms);
}

// An answer that comes when the time-out has already passed does not save the write: it is counted,
// and the write stops after its pass.
TEST_F(AnswerTimeoutTest, AnAnswerLaterThanTheTimeOutIsCountedButTheWriteStops)
{
    Play({-1, 450ms});
    const SessionOutcome ended = Write(5, 600ms);  // the first answer comes 1.2 s after the start
    EXPECT_EQ(ended.outcome, WriteOutcome::TIMED_OUT);
    EXPECT_EQ(ended.answered, 1u);
}

}  // namespace
}  // namespace velior
