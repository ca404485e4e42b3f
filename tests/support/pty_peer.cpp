/*
 * Creates a pseudo-terminal and plays the device on its master descriptor, which Write, ReadUntil
 * and HangUp share. The slave must be granted and unlocked before its path is stored; if a step
 * fails, the path stays empty. ReadUntil collects everything in one buffer and lets the caller's
 * predicate decide when enough has come.
 */
#include "support/pty_peer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velior::test {

PtyPeer::PtyPeer()
{
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
        return;
    }
    char name[128];
    if (ptsname_r(master, name, sizeof name) != 0) {
        ADD_FAILURE() << "ptsname_r: " << std::strerror(errno);
        return;
    }
    path = name;
}

PtyPeer::~PtyPeer()
{
    HangUp();
}

void PtyPeer::Write(const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(master, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        // A failed ASSERT returns from this function only; the calling test runs on with the
        // failure recorded.
        ASSERT_GT(written, 0) << std::strerror(errno);
        done += static_cast<std::size_t>(written);
    }
}

std::vector<std::uint8_t> PtyPeer::ReadUntil(const std::function<bool(const std::vector<std::uint8_t>&)>& done,
                                             std::chrono::milliseconds timeout)
{
    using Steady = std::chrono::steady_clock;
    const Steady::time_point until = Steady::now() + timeout;
    std::vector<std::uint8_t> bytes;
    // The predicate is asked before the first read too, so one that accepts an empty buffer
    // returns without waiting.
    while (!done(bytes)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Steady::now());
        if (left.count() <= 0) break;
        pollfd request{master, POLLIN, 0};
        if (poll(&request, 1, static_cast<int>(left.count())) <= 0) continue;
        std::uint8_t buffer[4096];
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0) break;  // the host closed its side
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

void PtyPeer::HangUp()
{
    if (master >= 0) close(master);
    // Keeps the destructor from closing the same number again, which may by then belong to another
    // file.
    master = -1;
}

}  // namespace velior::test
