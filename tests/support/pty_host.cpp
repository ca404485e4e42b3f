/*
 * Opens a terminal path raw and non-blocking, then moves bytes through the one descriptor that all
 * calls share. Open must succeed before any read or write, and a second Open first drops the
 * earlier descriptor. ReadCount gathers its bytes through repeated ReadOnce calls, each given only
 * the time that remains.
 */
#include "support/pty_host.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>


namespace velior::test {

PtyHost::~PtyHost()
{
    Close();
}

bool PtyHost::Open(const std::string& path)
{
    Close();
    fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) {
        Close();
        return false;
    }
    ::cfmakeraw(&settings);
    if (::tcsetattr(fd, TCSANOW, &settings) != 0) {
        Close();
        return false;
    }
    return true;
}

void PtyHost::Close()
{
    if (fd >= 0) ::close(fd);
    // The -1 marks it closed, so the destructor's Close does nothing after a failed Open or an
    // earlier Close.
    fd = -1;
}

bool PtyHost::Write(const Bytes& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part: if 4 of 10 bytes go, the next round sends 6 from offset 4.
        const ssize_t sent = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (sent < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (sent < 0) return false;
        done += static_cast<std::size_t>(sent);
    }
    return true;
}

Bytes PtyHost::ReadOnce(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd probe{fd, POLLIN, 0};
        // poll takes a negative timeout as no limit, hence the clamp; at 0 it still picks up bytes
        // already waiting.
        const int ready = ::poll(&probe, 1, static_cast<int>(std::max<long long>(0, left.count())));
        if (ready > 0 && (probe.revents & POLLIN) != 0) {
            std::array<std::uint8_t, 4096> buffer;
            const ssize_t got = ::read(fd, buffer.data(), buffer.size());
            if (got > 0) return Bytes(buffer.begin(), buffer.begin() + got);
            if (got == 0 || (errno != EAGAIN && errno != EINTR)) return {};
        } else if (ready > 0 || (ready < 0 && errno != EINTR)) {
            return {};  // hung up or failed
        }
        if (left.count() <= 0) return {};
    }
}

Bytes PtyHost::ReadCount(std::size_t count, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    Bytes all;
    while (all.size() < count) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        // One read takes up to 4096 bytes whatever is still wanted, so the result can be longer
        // than count.
        const Bytes some = ReadOnce(left);
        if (some.empty()) break;
        all.insert(all.end(), some.begin(), some.end());
    }
    return all;
}

}  // namespace velior::test
