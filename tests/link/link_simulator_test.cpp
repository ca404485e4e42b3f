// The link against the simulated register over a real pseudo-terminal: each way the register can
// answer a command, as the exchange sees it.

#include <gtest/gtest.h>

#include <thread>

#include "link/cash_register.h"
#include "link/exchange_observer.h"
#include "platform/wire_time.h"
#include "sim/simulated_register.h"
#include "support/ecr_numbers.h"

namespace velior {
namespace {

using namespace std::chrono_literals;

const Bytes kAccepted = BuildCommandFrame("0");  // the register's answer to a good command

// A link with its deadline timer, opened onto the register's device.
void OpenTo(CCashRegister& link, const sim::SimulatedRegister& simulator, std::uint32_t baudRate)
{
    link.timer = std::make_unique<Deadline>(Clock::Steady());
    ASSERT_EQ(link.port.Open(simulator.DevicePath(), baudRate), PORT_OPENED);
}

struct Case {
    const char* name;
    sim::FaultOptions faults;
    int result;
    std::uint8_t status;
    Bytes reply;
};

TEST(LinkAgainstSimulatedRegister, CommandAnswers)
{
    Bytes joined{kACK};
    joined.insert(joined.end(), kAccepted.begin(), kAccepted.end());
    const std::vector<Case> cases{
        {"lone ACK, then the reply", {}, LINK_REPLY, kACK, kAccepted},
        {"ACK joined to the reply", {.joinAck = true}, LINK_REPLY, kACK, joined},
        {"reply byte by byte", {.dribble = true}, LINK_REPLY, kACK, kAccepted},
        {"delayed within the deadline", {.delay = 150ms}, LINK_REPLY, kACK, kAccepted},
        {"lone NAK", {.nakOn = 1}, LINK_NAK, kNAK, {}},
        {"no answer", {.noAnswer = 1}, LINK_TIMEOUT, 0, {}},
        {"hang-up after the answer, then a second command", {.hangUpAfter = 1}, LINK_REPLY, kACK, kAccepted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SimulatorOptions options;
        options.faults = c.faults;
        sim::SimulatedRegister simulator(options);
        ASSERT_TRUE(simulator.Start());
        CCashRegister link;
        ASSERT_NO_FATAL_FAILURE(OpenTo(link, simulator, 9600));

        Bytes reply;
        std::uint8_t status = 0;
        EXPECT_EQ(link.SendCommand("W136;1;255;", reply, status), c.result);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(reply, c.reply);

        if (c.faults.hangUpAfter != 0) {
            // Once the register has gone, the next exchange ends at once, not at its deadline: its
            // write cannot go out.
            ASSERT_TRUE(simulator.WaitUntil([](const sim::SimulatorSnapshot& s) { return s.hungUp; }, 1s));
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(link.SendCommand("W136;2;0;", reply, status), LINK_WRITE_FAILED);
            EXPECT_LT(std::chrono::steady_clock::now() - start, 250ms);
        }
        EXPECT_EQ(link.port.Close(), PORT_CLOSED);
    }
}

TEST(LinkAgainstSimulatedRegister, WakeUpForItsNumberOnlyAndTheEndSequenceEndsTheWrite)
{
    sim::SimulatorOptions options;
    options.ecrNumbers = Ecrs("07");
    sim::SimulatedRegister simulator(options);
    ASSERT_TRUE(simulator.Start());
    CCashRegister link;
    ASSERT_NO_FATAL_FAILURE(OpenTo(link, simulator, 128000));

    Bytes reply;
    EXPECT_EQ(link.WakeUp(Ecr("07"), reply), LINK_REPLY);
    EXPECT_EQ(reply, BuildCommandFrame("07"));
    EXPECT_EQ(link.WakeUp(Ecr("01"), reply), LINK_TIMEOUT);
    EXPECT_TRUE(reply.empty());

    std::uint8_t status = 0;
    EXPECT_EQ(link.SendCommand("W5;1;1;0;;;;;;;", reply, status), LINK_REPLY);
    EXPECT_EQ(link.SendEndSequence(), LINK_END_SENT);
    EXPECT_EQ(link.port.Close(), PORT_CLOSED);

    ASSERT_TRUE(simulator.WaitForWrites(1, 2s));
    const auto state = simulator.Snapshot();
    EXPECT_EQ(state.wakeUps, 1);
    EXPECT_EQ(state.otherWakeUps, 1);
    ASSERT_TRUE(state.last.has_value());
    EXPECT_EQ(state.last->commands, std::vector<std::string>{"W5;1;1;0;;;;;;;"});
}

// A register set to one speed hears only noise at any other; one simulator can stand for several
// registers (different numbers) on one line.
TEST(LinkAgainstSimulatedRegister, AnswersOnlyAtItsSpeedAndToItsNumbers)
{
    struct Case {
        const char* name;
        std::uint32_t registerSpeed;  // 0: any
        const char* numbers;
        std::uint32_t hostSpeed;
        char second;  // the wake-up is for 0 and this digit
        bool answered;
    };
    const std::vector<Case> cases{
        {"any speed without one set", 0, "01", 57600, '1', true},
        {"its own speed", 19200, "01", 19200, '1', true},
        {"another speed", 19200, "01", 9600, '1', false},
        {"a speed only termios2 names", 14400, "01", 14400, '1', true},
        {"the second of two numbers", 0, "01,03", 4800, '3', true},
        {"a number between them", 0, "01,03", 4800, '2', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SimulatorOptions options;
        options.ecrNumbers = Ecrs(c.numbers);
        options.speed = c.registerSpeed;
        sim::SimulatedRegister simulator(options);
        ASSERT_TRUE(simulator.Start());
        CCashRegister link;
        ASSERT_NO_FATAL_FAILURE(OpenTo(link, simulator, c.hostSpeed));
        Bytes reply;
        EXPECT_EQ(link.WakeUp(Ecr(std::string{'0', c.second}), reply), c.answered ? LINK_REPLY : LINK_TIMEOUT);
        EXPECT_EQ(reply, c.answered ? BuildCommandFrame(std::string{'0', c.second}) : Bytes{});
        const auto state = simulator.Snapshot();
        const bool heard = c.registerSpeed == 0 || c.registerSpeed == c.hostSpeed;
        EXPECT_EQ(state.bytesAtOtherSpeeds == 0, heard);
    }
}

// With line time, a write at 4800 takes on the pseudo-terminal what it takes on a cable: a command
// lasts its frame's and its reply's time on the wire. The ACK bytes the host sends while it waits
// go at most one a byte's time, so none piles up in front of the next frame.
TEST(LinkAgainstSimulatedRegister, AtLineTimeAcksNeverDelayTheNextFrame)
{
    using Steady = std::chrono::steady_clock;
    constexpr auto kByte = std::chrono::microseconds(2083);  // 10 bits at 4800 bit/s
    constexpr auto kPause = 100ms;                           // the writer's pause before a command
    constexpr auto kLeeway = 100ms;                          // scheduling on a busy machine
    sim::SimulatorOptions options;
    options.lineTime = true;
    sim::SimulatedRegister simulator(options);
    ASSERT_TRUE(simulator.Start());
    CCashRegister link;
    ASSERT_NO_FATAL_FAILURE(OpenTo(link, simulator, 4800));

    Bytes reply;
    ASSERT_EQ(link.WakeUp(Ecr("01"), reply), LINK_REPLY);
    const std::string row = "W136;1;24;" + std::string(48, 'A');
    const auto wire = kByte * (BuildCommandFrame(row).size() + 1 + kAccepted.size());  // frame, ACK, reply
    for (int command = 1; command <= 4; ++command) {
        SCOPED_TRACE(command);
        std::this_thread::sleep_for(kPause);
        const int acksBefore = simulator.Snapshot().hostAcks;
        std::uint8_t status = 0;
        const Steady::time_point start = Steady::now();
        ASSERT_EQ(link.SendCommand(row, reply, status), LINK_REPLY);
        const auto took = Steady::now() - start;
        EXPECT_GE(took, wire);
        EXPECT_LT(took, wire + kLeeway);
        // The ACKs of this exchange have crossed by the end of the pause before the next one.
        std::this_thread::sleep_for(5 * kByte);
        const int acks = simulator.Snapshot().hostAcks - acksBefore;
        EXPECT_LE(acks, took / kByte + 1);
    }
}

// With line time, a reply whose last byte crosses inside the exchange's 500 ms is the answer at every
// speed, and one that crosses after it is not. The ACK bytes the exchange reports are those the
// register heard, and they start once the request has crossed, one a byte's time at most.
TEST(LinkAgainstSimulatedRegister, AtLineTimeAReplyInsideTheDeadlineIsTheAnswerAtEverySpeed)
{
    using Steady = std::chrono::steady_clock;
    struct Case {
        const char* name;
        std::uint32_t baudRate;
        std::chrono::milliseconds replyCrossed;  // the reply's last byte, from the exchange's start
        int result;
    };
    const std::vector<Case> cases{
        {"4800, 30 ms inside", 4800, 470ms, LINK_REPLY},
        {"4800, 40 ms late", 4800, 540ms, LINK_TIMEOUT},
        {"19200, 30 ms inside", 19200, 470ms, LINK_REPLY},
        {"19200, 40 ms late", 19200, 540ms, LINK_TIMEOUT},
        {"115200, 30 ms inside", 115200, 470ms, LINK_REPLY},
        {"115200, 40 ms late", 115200, 540ms, LINK_TIMEOUT},
    };
    struct Counter : ExchangeObserver {
        void OnExchange(const ExchangeRecord& record) override { acks = record.acks; }
        std::size_t acks = 0;
    };
    const std::string row = "W136;1;0;";
    const std::size_t frame = BuildCommandFrame(row).size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto byte = WireTimeOf(1, c.baudRate);
        const auto wire = WireTimeOf(frame + 1 + kAccepted.size(), c.baudRate);  // frame, ACK, reply
        sim::SimulatorOptions options;
        options.lineTime = true;
        options.faults.delay = std::chrono::duration_cast<std::chrono::milliseconds>(c.replyCrossed - wire);
        sim::SimulatedRegister simulator(options);
        ASSERT_TRUE(simulator.Start());
        CCashRegister link;
        Counter counter;
        link.observer = &counter;
        ASSERT_NO_FATAL_FAILURE(OpenTo(link, simulator, c.baudRate));

        Bytes reply;
        std::uint8_t status = 0;
        const Steady::time_point start = Steady::now();
        EXPECT_EQ(link.SendCommand(row, reply, status), c.result);
        const auto took = Steady::now() - start;
        if (c.result == LINK_REPLY) {
            // At a high speed the register's ACK may come in the same read as the reply.
            Bytes joined{kACK};
            joined.insert(joined.end(), kAccepted.begin(), kAccepted.end());
            EXPECT_TRUE(reply == kAccepted || reply == joined);
        }
        // The last ACKs may still be crossing.
        const auto heard = [&](const sim::SimulatorSnapshot& s) {
            return s.hostAcks >= static_cast<int>(counter.acks);
        };
        simulator.WaitUntil(heard, 1s);
        EXPECT_EQ(counter.acks, static_cast<std::size_t>(simulator.Snapshot().hostAcks));
        EXPECT_GT(counter.acks, 0u);
        EXPECT_LE(counter.acks, static_cast<std::size_t>((took - WireTimeOf(frame, c.baudRate)) / byte) + 1);
    }
}

// The end sequence has crossed the line when SendEndSequence returns, so closing the port right
// after cannot lose it.
TEST(LinkAgainstSimulatedRegister, AtLineTimeTheEndSequenceIsDrainedBeforeClose)
{
    using Steady = std::chrono::steady_clock;
    sim::SimulatorOptions options;
    options.lineTime = true;
    sim::SimulatedRegister simulator(options);
    ASSERT_TRUE(simulator.Start());
    CCashRegister link;
    ASSERT_NO_FATAL_FAILURE(OpenTo(link, simulator, 4800));

    Bytes reply;
    ASSERT_EQ(link.WakeUp(Ecr("01"), reply), LINK_REPLY);
    const Steady::time_point start = Steady::now();
    EXPECT_EQ(link.SendEndSequence(), LINK_END_SENT);
    EXPECT_GE(Steady::now() - start, 3 * std::chrono::microseconds(2083));
    EXPECT_EQ(link.port.Close(), PORT_CLOSED);
    EXPECT_TRUE(simulator.WaitForWrites(1, 2s));
}

}  // namespace
}  // namespace velior
