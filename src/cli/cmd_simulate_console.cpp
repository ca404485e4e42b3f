#include "cli/cmd_simulate_console.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace velior::cli {
namespace {

// One write at a time takes at most this much: a pipe or a terminal that reports room takes it
// without blocking (a pipe takes up to a page once it has a free one; a terminal reports room
// only while less than 256 bytes wait in it).
constexpr std::size_t kChunk = 256;

}  // namespace

void ConsoleOutput::Add(std::string_view text)
{
    pending.append(text);
    Flush();
}

bool ConsoleOutput::Flush(std::chrono::milliseconds wait)
{
    const auto until = std::chrono::steady_clock::now() + wait;
    while (!pending.empty()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd room{fd, POLLOUT, 0};
        const int ready = ::poll(&room, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) return false;
        const ssize_t written = ready > 0 && (room.revents & POLLOUT) != 0
                                    ? ::write(fd, pending.data(), std::min(pending.size(), kChunk))
                                    : -1;
        if (written < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (written <= 0) {
            pending.clear();  // the reader has gone (or the output is broken): nobody will read it
            break;
        }
        pending.erase(0, static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace velior::cli
