// SerialLine on a Linux terminal device. The line settings use termios2 (TCGETS2/TCSETS2 with
// BOTHER), so that any speed works, 14400 and 128000 included, which the B... constants of
// <termios.h> cannot name. <asm/termbits.h> clashes with <termios.h>, so this file talks to the
// terminal through ioctl alone and includes no <termios.h>.

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

#include "platform/serial_line.h"
#include "platform/wire_time.h"

namespace velior {
namespace {

// Everything that would make the driver alter, swallow or answer bytes on its own: the register's
// wake-up and end sequences are DC1 and DC3, which are XON and XOFF to a line with software flow
// control, and hardware flow control would let the driver drive RTS, which must stay off.
constexpr tcflag_t kInputFlagsOff =
    IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IUCLC | IXON | IXANY | IXOFF | INPCK | IMAXBEL;
constexpr tcflag_t kLocalFlagsOff = ECHO | ECHONL | ICANON | ISIG | IEXTEN;
constexpr tcflag_t kControlFlagsOff = CSIZE | PARENB | CSTOPB | CRTSCTS | CBAUD | (CBAUD << IBSHIFT);
constexpr tcflag_t kControlFlagsOn = CS8 | CREAD | CLOCAL | BOTHER | (BOTHER << IBSHIFT);
constexpr std::chrono::milliseconds kDrainPoll{1};

using Steady = std::chrono::steady_clock;

std::error_code LastErrno()
{
    return {errno, std::system_category()};
}

int PollMillis(std::chrono::milliseconds wait)
{
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(wait.count(), 0, INT_MAX));
}

// Devices without modem lines or break (pseudo-terminals) refuse these requests with one of these.
bool NotSupported(int error)
{
    return error == ENOTTY || error == EINVAL;
}

class PosixSerialLine final : public SerialLine {
public:
    explicit PosixSerialLine(int fd) : fd(fd) {}

    ~PosixSerialLine() override
    {
        // The exclusive flag belongs to the terminal, not to this descriptor: a pseudo-terminal that
        // stays open elsewhere would otherwise refuse the next open of the port.
        ioctl(fd, TIOCNXCL);
        close(fd);  // also releases the flock
    }

    bool Purge() override
    {
        pending.clear();
        // Output is flushed only while some is still queued. On a pseudo-terminal the output queue is
        // the peer's input, so flushing it would take back bytes already delivered (the end sequence
        // right before the port closes); on a UART an empty queue has nothing to flush anyway.
        int queued = 0;
        const bool outputQueued = ioctl(fd, TIOCOUTQ, &queued) != 0 || queued > 0;
        return ioctl(fd, TCFLSH, outputQueued ? TCIOFLUSH : TCIFLUSH) == 0 || Fail();
    }

    bool DiscardInput() override { return ioctl(fd, TCFLSH, TCIFLUSH) == 0 || Fail(); }

    bool ClearBreak() override { return ioctl(fd, TIOCCBRK) == 0 || NotSupported(errno) || Fail(); }

    bool ReadSettings() override
    {
        haveSettings = ioctl(fd, TCGETS2, &settings) == 0;
        return haveSettings || Fail();
    }

    bool ApplySettings(std::uint32_t baudRate) override
    {
        if (baudRate == 0) {  // speed 0 means "hang up" to a terminal
            lastError = std::make_error_code(std::errc::invalid_argument);
            return false;
        }
        if (!haveSettings && !ReadSettings()) return false;
        termios2 wanted = settings;
        wanted.c_iflag &= ~kInputFlagsOff;
        wanted.c_oflag &= ~OPOST;
        wanted.c_lflag &= ~kLocalFlagsOff;
        wanted.c_cflag &= ~kControlFlagsOff;
        wanted.c_cflag |= kControlFlagsOn;
        wanted.c_ispeed = baudRate;
        wanted.c_ospeed = baudRate;
        wanted.c_cc[VMIN] = 0;
        wanted.c_cc[VTIME] = 0;
        if (ioctl(fd, TCSETS2, &wanted) != 0) return Fail();
        wire.SetSpeed(baudRate);
        return true;
    }

    bool SetDtr(bool on) override { return SetModemLine(TIOCM_DTR, on); }
    bool SetRts(bool on) override { return SetModemLine(TIOCM_RTS, on); }
    bool SetQueueSizes(std::size_t, std::size_t) override { return true; }  // a terminal's queues are fixed
    std::error_code LastError() const override { return lastError; }

    WriteState StartWrite(const std::uint8_t* data, std::size_t count) override
    {
        if (!pending.empty()) {
            lastError = std::make_error_code(std::errc::device_or_resource_busy);
            return WriteState::Failed;
        }
        pending.assign(data, data + count);
        return WritePending();
    }

    WriteState WaitWriteDone(std::chrono::milliseconds maxWait) override
    {
        if (pending.empty()) return WriteState::Done;
        pollfd request{fd, POLLOUT, 0};
        const int ready = poll(&request, 1, PollMillis(maxWait));
        if (ready <= 0) return WriteState::Pending;  // time-out, or a signal: the caller waits again
        if ((request.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            gone = true;
            lastError = std::make_error_code(std::errc::io_error);
            return WriteState::Failed;
        }
        return WritePending();
    }

    bool TransmitImmediate(std::uint8_t byte) override
    {
        if (!pending.empty() || gone || !wire.Free()) return false;
        int queued = 0;
        if (ioctl(fd, TIOCOUTQ, &queued) != 0 || queued != 0) return false;
        if (write(fd, &byte, 1) != 1) return false;  // a byte that cannot go now is skipped
        wire.Sent(1);
        return true;
    }

    bool WriteAndDrain(const std::uint8_t* data, std::size_t count, std::chrono::milliseconds maxWait) override
    {
        const Steady::time_point until = Steady::now() + maxWait;
        const auto left = [&] { return std::chrono::ceil<std::chrono::milliseconds>(until - Steady::now()); };
        WriteState state = StartWrite(data, count);
        while (state == WriteState::Pending) {
            if (left().count() <= 0) return false;
            state = WaitWriteDone(left());
        }
        if (state == WriteState::Failed) return false;
        // tcdrain has no time limit, so watch the driver's queue empty instead; then let the bytes'
        // time on the wire pass, within maxWait. Once the driver has them they have left us: a peer
        // that hangs up meanwhile, or a wait cut short by a busy machine, does not undo that.
        for (;;) {
            int queued = 0;
            if (ioctl(fd, TIOCOUTQ, &queued) != 0) return Fail();
            if (queued == 0) break;
            if (left().count() <= 0) return false;
            poll(nullptr, 0, PollMillis(kDrainPoll));
        }
        while (!wire.Free() && left().count() > 0) poll(nullptr, 0, PollMillis(kDrainPoll));
        return true;
    }

    InputState WaitForInput(std::chrono::milliseconds maxWait) override
    {
        if (gone) return InputState::Gone;
        pollfd request{fd, POLLIN, 0};
        const int ready = poll(&request, 1, PollMillis(maxWait));
        if (ready <= 0) return InputState::Empty;  // time-out, or a signal: the caller waits again
        if ((request.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            // A hung-up terminal still reports POLLIN; bytes that came before the hang-up are
            // delivered first, and only an empty queue means the line is gone.
            if (InputCount() > 0) return InputState::Ready;
            gone = true;
            return InputState::Gone;
        }
        return (request.revents & POLLIN) != 0 ? InputState::Ready : InputState::Empty;
    }

    std::size_t InputCount() override
    {
        int count = 0;
        if (ioctl(fd, TIOCINQ, &count) != 0 || count < 0) return 0;
        return static_cast<std::size_t>(count);
    }

    std::size_t Read(std::uint8_t* buffer, std::size_t count) override
    {
        if (count == 0 || gone) return 0;
        ssize_t got;
        do {
            got = read(fd, buffer, count);
        } while (got < 0 && errno == EINTR);
        if (got > 0) {
            wire.Answered();
            return static_cast<std::size_t>(got);
        }
        if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            lastError = LastErrno();  // EIO: the device vanished
            gone = true;
        } else if (HungUp()) {
            // With VMIN and VTIME 0 an empty queue also reads as 0 bytes; only a hang-up says gone.
            gone = true;
        }
        return 0;
    }

private:
    bool Fail()
    {
        lastError = LastErrno();
        return false;
    }

    bool SetModemLine(int line, bool on)
    {
        const int bits = line;
        return ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits) == 0 || NotSupported(errno) || Fail();
    }

    bool HungUp() const
    {
        pollfd request{fd, POLLIN, 0};
        return poll(&request, 1, 0) > 0 && (request.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
    }

    // Hands the driver as much of the pending bytes as it takes now.
    WriteState WritePending()
    {
        while (!pending.empty()) {
            const ssize_t written = write(fd, pending.data(), pending.size());
            if (written < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK) return WriteState::Pending;
                lastError = LastErrno();
                gone = errno == EIO;
                pending.clear();
                return WriteState::Failed;
            }
            pending.erase(pending.begin(), pending.begin() + written);
            wire.Sent(static_cast<std::size_t>(written));
        }
        return WriteState::Done;
    }

    int fd;
    termios2 settings{};
    bool haveSettings = false;
    std::vector<std::uint8_t> pending;  // bytes of the write under way that the driver has not taken yet
    bool gone = false;                  // hung up or vanished: nothing more will come
    // The bytes' time on the wire, which TIOCOUTQ does not show once they have left the driver's
    // queue (a pseudo-terminal takes them at once and tcdrain returns at once).
    WireTime wire{Clock::Steady()};
    std::error_code lastError;
};

}  // namespace

std::unique_ptr<SerialLine> OpenSerialLine(const std::string& path, std::error_code& error)
{
    error.clear();
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = LastErrno();
        return nullptr;
    }
    const auto refuse = [&](std::error_code reason) {
        close(fd);
        error = reason;
        return nullptr;
    };
    if (!isatty(fd)) return refuse(std::make_error_code(std::errc::inappropriate_io_control_operation));
    // Both locks, and the flock first: TIOCEXCL alone does not tell a second process that the port
    // is taken when that process runs as root (root ignores it), while flock holds for everyone who
    // asks. TIOCEXCL still keeps out programs that open the device without asking for the flock.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const std::error_code reason =
            errno == EWOULDBLOCK ? std::make_error_code(std::errc::device_or_resource_busy) : LastErrno();
        return refuse(reason);
    }
    if (ioctl(fd, TIOCEXCL) != 0) return refuse(LastErrno());
    return std::make_unique<PosixSerialLine>(fd);
}

}  // namespace velior
