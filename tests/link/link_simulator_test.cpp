// The link against the simulated register over a real pseudo-terminal: each way the register can
// answer a command, as the exchange sees it.

#include <gtest/gtest.h>

#include "link/cash_register.h"
#include "sim/simulated_register.h"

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
    options.ecrNumber = "07";
    sim::SimulatedRegister simulator(options);
    ASSERT_TRUE(simulator.Start());
    CCashRegister link;
    ASSERT_NO_FATAL_FAILURE(OpenTo(link, simulator, 128000));

    Bytes reply;
    EXPECT_EQ(link.WakeUp('0', '7', reply), LINK_REPLY);
    EXPECT_EQ(reply, BuildCommandFrame("07"));
    EXPECT_EQ(link.WakeUp('0', '1', reply), LINK_TIMEOUT);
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

}  // namespace
}  // namespace velior
