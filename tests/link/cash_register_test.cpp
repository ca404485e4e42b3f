// The link's byte sequences, its closed-port behaviour and the end sequence; the port's set-up steps
// and their failures. All on the scripted fake line.

#include "link/cash_register.h"

#include <gtest/gtest.h>

#include "support/fake_line.h"
#include "support/virtual_clock.h"
#include "support/ecr_numbers.h"

namespace {

using namespace std::chrono_literals;
using velior::test::Arrival;
using velior::test::FakeDevice;
using velior::test::Sent;
using velior::test::SetupStep;
using velior::test::VirtualClock;

// The expected bytes are written out by hand because other tests here build their expectations
// with BuildCommandFrame itself and would not notice a change in it. A frame is 0x0A, the text,
// 0x0D and two bytes that depend on the text: 0x41 0xF6 for "a", 0x80 0x09 for an empty one. A
// wake-up has no such framing: 0x11 twice, then the number's digits as characters, so "07" ends in
// 0x30 0x37.
TEST(CashRegisterFrames, CommandFramesAndWakeUps)
{
    struct Case {
        const char* name;
        Bytes built;
        Bytes expected;
    };
    const std::vector<Case> cases = {
        {"abc", BuildCommandFrame("abc"), {0x0A, 0x61, 0x62, 0x63, 0x0D, 0x3C, 0xDE}},
        {"a", BuildCommandFrame("a"), {0x0A, 0x61, 0x0D, 0x41, 0xF6}},
        {"empty text", BuildCommandFrame(""), {0x0A, 0x0D, 0x80, 0x09}},
        {"wake-up 07", BuildWakeUp(velior::Ecr("07")), {0x11, 0x11, 0x30, 0x37}},
        {"wake-up 01", BuildWakeUp(velior::Ecr("01")), {0x11, 0x11, 0x30, 0x31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.built, c.expected);
    }
}

// The port is not opened in a SetUp, so a test can look at the line before opening or set the
// responder and timer first.
class CashRegisterTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    void Open() { ASSERT_EQ(link.port.Open(device.Connect(), "COM1", 4800), PORT_OPENED); }

    // Declared before the device, which is built from it: members are initialised in the order of
    // declaration.
    VirtualClock clock;
    FakeDevice device{clock};
    // Declared last and so destroyed first, while the device its port may still be connected to
    // exists.
    CCashRegister link;
};

TEST_F(CashRegisterTest, ClosedPortSendsNothingAndLeavesOutputsAlone)
{
    Open();
    ASSERT_EQ(link.port.Close(), PORT_CLOSED);
    CCashRegister neverOpened;
    // Both ways of being closed are tried: a port closed after use and one that was never opened.
    for (CCashRegister* closed : {&link, &neverOpened}) {
        // The outputs start with recognisable values, so a call that cleared or overwrote them
        // before finding the port closed would be caught.
        Bytes reply = {1, 2, 3};
        std::uint8_t status = 0x55;
        EXPECT_EQ(closed->WakeUp(velior::Ecr("01"), reply), LINK_PORT_NOT_OPEN);
        EXPECT_EQ(closed->SendCommand("W5;1;1;200;;;;;;;", reply, status), LINK_PORT_NOT_OPEN);
        EXPECT_EQ(closed->SendEndSequence(), LINK_PORT_NOT_OPEN);
        EXPECT_EQ(reply, (Bytes{1, 2, 3}));
        EXPECT_EQ(status, 0x55);
    }
    EXPECT_TRUE(device.SentBlocks().empty());
}

// A register answering its own wake-up and a command, as the writer meets it.
TEST_F(CashRegisterTest, WakeUpAndCommandReachTheLineAndTheirRepliesComeBack)
{
    const Bytes wakeUp = BuildWakeUp(velior::Ecr("07"));
    const Bytes wakeUpAnswer = BuildCommandFrame("07");
    const Bytes commandAnswer = BuildCommandFrame("0");
    // Only the exact wake-up bytes get the register's number back; anything else written gets an
    // ACK at 2 ms and a framed "0" at 6 ms.
    device.SetResponder([&](const Bytes& written) -> std::vector<Arrival> {
        if (written == wakeUp) return {{3ms, wakeUpAnswer}};
        return {{2ms, {velior::kACK}}, {6ms, commandAnswer}};
    });
    // Puts the exchange's deadline on the fixture's virtual clock, the one the fake device was
    // given.
    link.timer = std::make_unique<velior::Deadline>(clock);
    Open();

    Bytes reply;
    EXPECT_EQ(link.WakeUp(velior::Ecr("07"), reply), LINK_REPLY);
    // The reply is the whole frame, with its 0x0A and closing bytes, not just the text inside.
    EXPECT_EQ(reply, wakeUpAnswer);
    std::uint8_t status = 0;
    EXPECT_EQ(link.SendCommand("W136;1;0;", reply, status), LINK_REPLY);
    EXPECT_EQ(reply, commandAnswer);
    // The ACK comes back through status and is not part of reply, which holds the frame alone.
    EXPECT_EQ(status, velior::kACK);

    Bytes written = wakeUp;
    const Bytes frame = BuildCommandFrame("W136;1;0;");
    written.insert(written.end(), frame.begin(), frame.end());
    // Nothing else may reach the line: no byte between the wake-up and the command, and none after
    // them.
    EXPECT_EQ(device.Written(), written);
}

TEST_F(CashRegisterTest, EndSequenceIsThreeDc3InOrderAndReportedLostWhenItCannotGo)
{
    Open();
    EXPECT_EQ(link.SendEndSequence(), LINK_END_SENT);
    const auto sent = device.SentBlocks();
    // One block means that the three bytes go out in a single write, and that opening the port
    // sent nothing of its own.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].how, Sent::Drained);
    EXPECT_EQ(sent[0].bytes, (Bytes{velior::kDC3, velior::kDC3, velior::kDC3}));

    // The port stays open here, so the result must tell a failed write from LINK_PORT_NOT_OPEN.
    device.FailWrites(std::errc::io_error);
    EXPECT_EQ(link.SendEndSequence(), LINK_END_LOST);
}

// Without a timer the exchange still waits its 500 ms, on the steady clock.
TEST_F(CashRegisterTest, ExchangeWithoutTimerKeepsItsDeadline)
{
    Open();
    // The reply comes as a frame with no ACK before it, and still counts as LINK_REPLY.
    device.SetResponder([](const Bytes&) { return std::vector<Arrival>{{5ms, BuildCommandFrame("0")}}; });
    Bytes reply;
    std::uint8_t status = 0;
    EXPECT_EQ(link.SendCommand("W5;1;1;200;;;;;;;", reply, status), LINK_REPLY);
    EXPECT_EQ(reply, BuildCommandFrame("0"));
}

TEST_F(CashRegisterTest, PortOpensIntoTheRegistersLineState)
{
    // The fake line starts with DTR off and RTS on, the reverse of what is expected after opening,
    // so Open has to change both.
    ASSERT_FALSE(device.Dtr());
    ASSERT_TRUE(device.Rts());
    EXPECT_EQ(link.port.Open(device.Connect(), "COM3", 128000), PORT_OPENED);
    EXPECT_TRUE(link.port.IsOpen());
    EXPECT_EQ(link.port.portName, "COM3");
    EXPECT_EQ(link.port.baudRate, 128000u);
    EXPECT_EQ(device.Baud(), 128000u);
    EXPECT_TRUE(device.Dtr());
    EXPECT_FALSE(device.Rts());
    EXPECT_GE(device.Purges(), 1u);
    EXPECT_FALSE(link.port.LastError());

    EXPECT_EQ(link.port.Close(), PORT_CLOSED);
    // Closing twice does no harm: the second call reports PORT_NOT_OPEN, and the name and rate are
    // already reset.
    EXPECT_EQ(link.port.Close(), PORT_NOT_OPEN);
    EXPECT_FALSE(link.port.IsOpen());
    EXPECT_TRUE(link.port.portName.empty());
    EXPECT_EQ(link.port.baudRate, 0u);
    EXPECT_FALSE(device.Connected());
}

TEST_F(CashRegisterTest, EachFailingSetUpStepHasItsResultAndLeavesThePortClosed)
{
    struct Case {
        const char* name;
        SetupStep step;
        int result;
    };
    const std::vector<Case> cases = {
        {"purge", SetupStep::Purge, PORT_PURGE_FAILED},
        {"clear break", SetupStep::ClearBreak, PORT_CLEAR_BREAK_FAILED},
        {"read settings", SetupStep::ReadSettings, PORT_GET_STATE_FAILED},
        {"apply settings", SetupStep::ApplySettings, PORT_SET_STATE_FAILED},
        {"raise DTR", SetupStep::SetDtr, PORT_SET_DTR_FAILED},
        {"queue sizes", SetupStep::SetQueueSizes, PORT_SETUP_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own device and port, so a refusal or an error kept from one step
        // cannot affect the next.
        FakeDevice refusing(clock);
        refusing.Refuse(c.step, std::errc::io_error);
        CSerialPortEx port;
        EXPECT_EQ(port.Open(refusing.Connect(), "COM1", 4800), c.result);
        EXPECT_FALSE(port.IsOpen());
        EXPECT_FALSE(refusing.Connected());  // the line was released
        // The step's error must outlive the clean-up: the port is closed and its name and rate are
        // cleared, yet LastError still tells the cause.
        EXPECT_EQ(port.LastError(), std::errc::io_error);
        EXPECT_TRUE(port.portName.empty());
        EXPECT_EQ(port.baudRate, 0u);
        EXPECT_EQ(port.Close(), PORT_NOT_OPEN);
    }
    CSerialPortEx port;
    // With no line to open, the result is PORT_CREATE_FAILED, and none of the set-up steps is
    // involved.
    EXPECT_EQ(port.Open(nullptr, "COM1", 4800), PORT_CREATE_FAILED);
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(CashRegisterTest, OpeningAgainReleasesTheLineHeldBefore)
{
    Open();
    FakeDevice other(clock);
    // Open is called with no Close before it, so it must itself let go of the first device.
    EXPECT_EQ(link.port.Open(other.Connect(), "COM2", 9600), PORT_OPENED);
    EXPECT_FALSE(device.Connected());
    EXPECT_TRUE(other.Connected());
    EXPECT_EQ(link.port.portName, "COM2");
}

}  // namespace
