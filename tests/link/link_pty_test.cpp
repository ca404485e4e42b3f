// The port and the link over a real pseudo-terminal, a peer thread playing the register.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "link/cash_register.h"
#include "link/open_failure_text.h"
#include "support/pty_peer.h"
#include "support/ecr_numbers.h"

namespace {

using namespace std::chrono_literals;
using velior::test::PtyPeer;

// Searches all the bytes gathered so far instead of comparing them whole, since the ACKs the link
// sends while it waits can stand before the wanted bytes. The wanted bytes are copied into the
// predicate, so it doesn't depend on the argument's lifetime.
std::function<bool(const Bytes&)> Contains(const Bytes& wanted)
{
    return [wanted](const Bytes& got) {
        return std::search(got.begin(), got.end(), wanted.begin(), wanted.end()) != got.end();
    };
}

TEST(PortOverPty, MissingDeviceLeavesThePortClosed)
{
    // COM names with a number out of range or no number must fail just as a missing device path
    // does, with the same result and the same error.
    for (const std::string name : {"/dev/velior-no-such-device", "COM0", "COM100", "COMx"}) {
        SCOPED_TRACE(name);
        CSerialPortEx port;
        EXPECT_EQ(port.Open(name, 4800), PORT_CREATE_FAILED);
        EXPECT_EQ(port.LastError(), std::errc::no_such_file_or_directory);
        EXPECT_FALSE(port.IsOpen());
        EXPECT_TRUE(port.portName.empty());
        EXPECT_EQ(port.baudRate, 0u);
    }
}

// A pseudo-terminal has no DTR or RTS to set, and Open must still succeed on it, though a device
// that refuses DTR with an I/O error makes it fail.
TEST(PortOverPty, OpensWithoutModemLinesAndClosesOnce)
{
    PtyPeer peer;
    CSerialPortEx port;
    ASSERT_EQ(port.Open(peer.DevicePath(), 128000), PORT_OPENED) << port.LastError().message();
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.portName, peer.DevicePath());
    EXPECT_EQ(port.baudRate, 128000u);
    EXPECT_EQ(port.Close(), PORT_CLOSED);
    EXPECT_EQ(port.Close(), PORT_NOT_OPEN);
    // Closing released the device: it opens again.
    EXPECT_EQ(port.Open(peer.DevicePath(), 4800), PORT_OPENED);
}

TEST(PortOverPty, PortInUseIsBusy)
{
    PtyPeer peer;
    CSerialPortEx first;
    CSerialPortEx second;
    ASSERT_EQ(first.Open(peer.DevicePath(), 4800), PORT_OPENED);
    EXPECT_EQ(second.Open(peer.DevicePath(), 4800), PORT_CREATE_FAILED);
    EXPECT_EQ(second.LastError(), std::errc::device_or_resource_busy);
    EXPECT_FALSE(second.IsOpen());
    // PORT_CREATE_FAILED is also the result for a missing device, so the text can name a busy port
    // only from the error passed along with it.
    const std::string text = DescribeOpenFailure(peer.DevicePath(), PORT_CREATE_FAILED, second.LastError());
    EXPECT_NE(text.find("занят другой программой"), std::string::npos) << text;
    first.Close();
    // The port object that failed before is used again: a failed Open must leave it fit for
    // another try.
    EXPECT_EQ(second.Open(peer.DevicePath(), 4800), PORT_OPENED);
}

class LinkOverPty : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The peer answers from a real thread in real time, so the deadline runs on the steady
        // clock.
        link.timer = std::make_unique<velior::Deadline>(velior::Clock::Steady());
        ASSERT_EQ(link.port.Open(peer.DevicePath(), 9600), PORT_OPENED) << link.port.LastError().message();
    }

    void TearDown() override
    {
        // A failed ASSERT can leave the test body before its own join, and destroying a thread
        // that is still joinable ends the whole program.
        if (register_.joinable()) register_.join();
    }

    PtyPeer peer;
    CCashRegister link;
    std::thread register_;
};

TEST_F(LinkOverPty, WakeUpCommandAndEndSequenceReachThePeer)
{
    const Bytes wakeUpAnswer = BuildCommandFrame("01");
    const Bytes commandAnswer = BuildCommandFrame("0");
    const std::string command = "W136;1;0;0;0;";
    bool sawEnd = false;
    register_ = std::thread([&] {
        peer.ReadUntil(Contains(BuildWakeUp(velior::Ecr("01"))), 5s);
        peer.Write(wakeUpAnswer);
        peer.ReadUntil(Contains(BuildCommandFrame(command)), 5s);
        peer.Write({velior::kACK});
        std::this_thread::sleep_for(3ms);
        peer.Write(commandAnswer);
        const Bytes end = {velior::kDC3, velior::kDC3, velior::kDC3};
        sawEnd = Contains(end)(peer.ReadUntil(Contains(end), 5s));
    });

    Bytes reply;
    EXPECT_EQ(link.WakeUp(velior::Ecr("01"), reply), LINK_REPLY);
    EXPECT_EQ(reply, wakeUpAnswer);
    std::uint8_t status = 0;
    EXPECT_EQ(link.SendCommand(command, reply, status), LINK_REPLY);
    // The ACK is read alone, or first in the reply when the line hands it over with the answer (a
    // loaded machine reads both at once): the status says ACK either way.
    if (!reply.empty() && reply.front() == velior::kACK) reply.erase(reply.begin());
    EXPECT_EQ(reply, commandAnswer);
    EXPECT_EQ(status, velior::kACK);
    EXPECT_EQ(link.SendEndSequence(), LINK_END_SENT);
    register_.join();
    EXPECT_TRUE(sawEnd);
}

// The writer closes the port right after the end sequence. A far end that keeps the device open
// (as the simulated register does) and has not read everything yet must still get the three DC3.
TEST(PortOverPty, OutputNotYetReadSurvivesClose)
{
    PtyPeer peer;
    // This second descriptor keeps the device open after the link closes it. O_NOCTTY keeps the
    // terminal from becoming the test's controlling terminal.
    const int kept = open(peer.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(kept, 0);
    CCashRegister link;
    ASSERT_EQ(link.port.Open(peer.DevicePath(), 9600), PORT_OPENED);
    // More than the far end's side of the pair holds before it reads.
    const Bytes unread(8192, 'x');
    ASSERT_TRUE(link.port.Line()->WriteAndDrain(unread.data(), unread.size(), 100ms));
    std::this_thread::sleep_for(20ms);  // the far end's side fills up; the rest waits in the pair
    EXPECT_EQ(link.SendEndSequence(), LINK_END_SENT);
    EXPECT_EQ(link.port.Close(), PORT_CLOSED);
    // The buffer is first filled with 8195 DC3, then the first 8192 are overwritten with 'x',
    // which leaves the end sequence as its last three bytes.
    Bytes expected(unread.size() + 3, velior::kDC3);
    std::copy(unread.begin(), unread.end(), expected.begin());
    const Bytes received = peer.ReadUntil([&](const Bytes& got) { return got.size() >= expected.size(); }, 1s);
    EXPECT_EQ(received.size(), expected.size());
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print thousands of bytes; the size
    // check before it tells how many were lost.
    EXPECT_TRUE(received == expected);
    close(kept);
}

TEST_F(LinkOverPty, DeviceThatHangsUpEndsTheExchangeAtOnce)
{
    register_ = std::thread([&] {
        // The hang-up waits for the complete command, so it meets the link waiting for a reply and
        // not still writing.
        peer.ReadUntil(Contains(BuildCommandFrame("W5;1;1;200;;;;;;;")), 5s);
        peer.HangUp();
    });
    Bytes reply;
    std::uint8_t status = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link.SendCommand("W5;1;1;200;;;;;;;", reply, status), LINK_EMPTY_READ);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 400ms);  // well before the 500 ms deadline
    EXPECT_TRUE(reply.empty());
    // The hang-up ends the exchange but doesn't close the port: that is still the caller's task,
    // and Close reports PORT_CLOSED.
    EXPECT_EQ(link.port.Close(), PORT_CLOSED);
}

}  // namespace
