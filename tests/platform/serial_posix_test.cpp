// The termios line over a real pseudo-terminal; the test holds the master side and plays the device.

#include <asm/termbits.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "platform/serial_line.h"
#include "support/pty_peer.h"

namespace {

using namespace std::chrono_literals;
using velior::InputState;
using velior::OpenSerialLine;
using velior::SerialLine;
using velior::WriteState;
using velior::test::PtyPeer;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kSpeeds[] = {4800, 9600, 14400, 19200, 38400, 57600, 115200, 128000};

std::unique_ptr<SerialLine> OpenLine(const std::string& path)
{
    std::error_code error;
    auto line = OpenSerialLine(path, error);
    EXPECT_TRUE(line) << path << ": " << error.message();
    EXPECT_FALSE(error);
    return line;
}

// The master side reads and sets the slave's settings.
termios2 Settings(const PtyPeer& peer)
{
    termios2 settings{};
    EXPECT_EQ(ioctl(peer.Master(), TCGETS2, &settings), 0);
    return settings;
}

TEST(SerialPosix, EverySpeedOfTheListAsRaw8N1WithoutFlowControl)
{
    for (std::uint32_t speed : kSpeeds) {
        SCOPED_TRACE(speed);
        PtyPeer peer;
        // Settings the line does not own are kept as they were found.
        termios2 before = Settings(peer);
        before.c_cflag |= HUPCL | CRTSCTS;
        before.c_iflag |= IXON | IXOFF | ICRNL;
        before.c_cflag |= PARENB | CSTOPB;
        ASSERT_EQ(ioctl(peer.Master(), TCSETS2, &before), 0);

        auto line = OpenLine(peer.DevicePath());
        ASSERT_TRUE(line);
        ASSERT_TRUE(line->ReadSettings());
        ASSERT_TRUE(line->ApplySettings(speed)) << line->LastError().message();
        const termios2 after = Settings(peer);
        EXPECT_EQ(after.c_ospeed, speed);
        EXPECT_EQ(after.c_ispeed, speed);
        EXPECT_EQ(after.c_cflag & CBAUD, static_cast<tcflag_t>(BOTHER));
        EXPECT_EQ(after.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(after.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
        EXPECT_EQ(after.c_cflag & (CREAD | CLOCAL | HUPCL), static_cast<tcflag_t>(CREAD | CLOCAL | HUPCL));
        EXPECT_EQ(after.c_iflag & (IXON | IXOFF | ICRNL), 0u);
        EXPECT_EQ(after.c_lflag & (ICANON | ECHO | ISIG), 0u);
        EXPECT_EQ(after.c_oflag & OPOST, 0u);
        EXPECT_EQ(after.c_cc[VMIN], 0);
        EXPECT_EQ(after.c_cc[VTIME], 0);
        // A pseudo-terminal has neither modem lines nor break: both count as done.
        EXPECT_TRUE(line->ClearBreak());
        EXPECT_TRUE(line->SetDtr(true));
        EXPECT_TRUE(line->SetRts(false));
        EXPECT_TRUE(line->Purge());
    }
}

TEST(SerialPosix, SpeedZeroIsRefused)
{
    PtyPeer peer;
    auto line = OpenLine(peer.DevicePath());
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->ApplySettings(0));
    EXPECT_EQ(line->LastError(), std::errc::invalid_argument);
}

TEST(SerialPosix, OpenFailuresSayWhy)
{
    PtyPeer peer;
    auto first = OpenLine(peer.DevicePath());
    ASSERT_TRUE(first);
    struct Case {
        std::string path;
        std::errc error;
    };
    for (const Case& c : {Case{peer.DevicePath(), std::errc::device_or_resource_busy},
                          Case{"/dev/null", std::errc::inappropriate_io_control_operation},
                          Case{"/dev/velior-no-such-device", std::errc::no_such_file_or_directory}}) {
        SCOPED_TRACE(c.path);
        std::error_code error;
        EXPECT_FALSE(OpenSerialLine(c.path, error));
        EXPECT_EQ(error, c.error) << error.message();
    }
    first.reset();  // releasing the line frees the device
    EXPECT_TRUE(OpenLine(peer.DevicePath()));
}

TEST(SerialPosix, BytesBothWays)
{
    PtyPeer peer;
    auto line = OpenLine(peer.DevicePath());
    ASSERT_TRUE(line);
    ASSERT_TRUE(line->ApplySettings(4800));

    EXPECT_EQ(line->WaitForInput(5ms), InputState::Empty);
    Bytes buffer(16);
    EXPECT_EQ(line->Read(buffer.data(), buffer.size()), 0u);  // an empty queue is not a hang-up
    EXPECT_EQ(line->WaitForInput(1ms), InputState::Empty);

    peer.Write({0x0A, 0x30, 0x0D, 0x11, 0x13});  // XON and XOFF pass as data
    ASSERT_EQ(line->WaitForInput(1000ms), InputState::Ready);
    std::this_thread::sleep_for(5ms);  // let every byte land
    const std::size_t count = line->InputCount();
    EXPECT_EQ(count, 5u);
    buffer.resize(count);
    EXPECT_EQ(line->Read(buffer.data(), count), count);
    EXPECT_EQ(buffer, (Bytes{0x0A, 0x30, 0x0D, 0x11, 0x13}));

    const Bytes frame = {0x0A, 'a', 0x0D, 1, 2};
    EXPECT_EQ(line->StartWrite(frame.data(), frame.size()), WriteState::Done);
    std::this_thread::sleep_for(15ms);  // the frame's 10.4 ms on the wire at 4800 bit/s
    line->TransmitImmediate(0x06);
    const Bytes end = {0x13, 0x13, 0x13};
    EXPECT_TRUE(line->WriteAndDrain(end.data(), end.size(), 100ms));
    Bytes expected = frame;
    expected.push_back(0x06);
    expected.insert(expected.end(), end.begin(), end.end());
    EXPECT_EQ(peer.ReadUntil([&](const Bytes& got) { return got.size() >= expected.size(); }, 2s), expected);
}

// A pseudo-terminal takes every byte at once and reports an empty output queue (TIOCOUTQ 0, tcdrain
// returns at once), as a UART's FIFO does for the bytes it holds. The line counts the bytes' time
// on the wire itself (10 bits a byte): an immediate byte never queues behind bytes still on their
// way, and the end sequence is drained only once its bytes can have crossed.
TEST(SerialPosix, BytesTakeTheirTimeOnTheWire)
{
    using Steady = std::chrono::steady_clock;
    constexpr auto kByteAt4800 = std::chrono::microseconds(2083);
    PtyPeer peer;
    auto line = OpenLine(peer.DevicePath());
    ASSERT_TRUE(line);
    ASSERT_TRUE(line->ApplySettings(4800));

    const Bytes frame(48, 'A');  // 100 ms on the wire
    const Steady::time_point written = Steady::now();
    ASSERT_EQ(line->StartWrite(frame.data(), frame.size()), WriteState::Done);
    Steady::time_point firstAck{};
    int acks = 0;
    while (Steady::now() - written < 150ms) {
        line->TransmitImmediate(0x06);
        pollfd arrived{peer.Master(), POLLIN, 0};
        Bytes got(256);
        const ssize_t count = ::poll(&arrived, 1, 1) > 0 ? ::read(peer.Master(), got.data(), got.size()) : 0;
        got.resize(static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
        const auto ackCount = std::count(got.begin(), got.end(), 0x06);
        if (ackCount > 0 && acks == 0) firstAck = Steady::now();
        acks += static_cast<int>(ackCount);
    }
    // None while the frame is on the wire; then at most one a byte's time.
    EXPECT_GE(firstAck - written, 48 * kByteAt4800);
    EXPECT_LE(acks, 50ms / kByteAt4800 + 2);
    EXPECT_GE(acks, 5);

    const Bytes end = {0x13, 0x13, 0x13};
    const Steady::time_point drainFrom = Steady::now();
    EXPECT_TRUE(line->WriteAndDrain(end.data(), end.size(), 100ms));
    EXPECT_GE(Steady::now() - drainFrom, 3 * kByteAt4800);
}

// A write larger than the driver takes at once stays pending and is finished by the waits, in order;
// no immediate byte slips in meanwhile.
TEST(SerialPosix, PendingWriteIsFinishedInOrder)
{
    PtyPeer peer;
    auto line = OpenLine(peer.DevicePath());
    ASSERT_TRUE(line);
    ASSERT_TRUE(line->ApplySettings(115200));
    Bytes block(256 * 1024);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 7 + i / 251);

    ASSERT_EQ(line->StartWrite(block.data(), block.size()), WriteState::Pending);
    line->TransmitImmediate(0x06);
    Bytes received;
    std::thread reader(
        [&] { received = peer.ReadUntil([&](const Bytes& got) { return got.size() >= block.size(); }, 10s); });
    WriteState state = WriteState::Pending;
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (state == WriteState::Pending && std::chrono::steady_clock::now() < until) {
        state = line->WaitWriteDone(1ms);
    }
    EXPECT_EQ(state, WriteState::Done);
    reader.join();
    EXPECT_TRUE(received == block) << "received " << received.size() << " of " << block.size() << " bytes";
}

// What waits in the input queue is dropped; output the device has not read yet stays.
TEST(SerialPosix, DiscardInputKeepsTheOutput)
{
    PtyPeer peer;
    auto line = OpenLine(peer.DevicePath());
    ASSERT_TRUE(line);
    ASSERT_TRUE(line->ApplySettings(4800));
    peer.Write({'o', 'l', 'd'});
    ASSERT_EQ(line->WaitForInput(1000ms), InputState::Ready);
    std::this_thread::sleep_for(5ms);  // let every byte land
    const Bytes request = {0x0A, 'r', 0x0D, 1, 2};
    ASSERT_EQ(line->StartWrite(request.data(), request.size()), WriteState::Done);

    EXPECT_TRUE(line->DiscardInput());
    EXPECT_EQ(line->InputCount(), 0u);
    peer.Write({'n', 'e', 'w'});
    ASSERT_EQ(line->WaitForInput(1000ms), InputState::Ready);
    std::this_thread::sleep_for(5ms);
    Bytes buffer(8);
    buffer.resize(line->Read(buffer.data(), buffer.size()));
    EXPECT_EQ(buffer, (Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(peer.ReadUntil([&](const Bytes& got) { return got.size() >= request.size(); }, 2s), request);
}

TEST(SerialPosix, HungUpDeviceIsGone)
{
    PtyPeer peer;
    auto line = OpenLine(peer.DevicePath());
    ASSERT_TRUE(line);
    ASSERT_TRUE(line->ApplySettings(4800));
    peer.HangUp();
    EXPECT_EQ(line->WaitForInput(1000ms), InputState::Gone);
    Bytes buffer(8);
    EXPECT_EQ(line->Read(buffer.data(), buffer.size()), 0u);
    EXPECT_EQ(line->WaitForInput(1000ms), InputState::Gone);
    const Bytes frame = {0x0A, 0x0D, 0x80, 0x09};
    EXPECT_EQ(line->StartWrite(frame.data(), frame.size()), WriteState::Failed);
}

}  // namespace
