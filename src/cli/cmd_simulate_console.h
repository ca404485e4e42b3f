#pragma once
// The simulated register's console: the text for one output (stdout or stderr) is kept in memory
// and written as the reader takes it, so that neither the register nor its stop ever waits for a
// console: a pipe nobody reads, a terminal held by Ctrl+S. A reader that has gone (a closed pipe)
// loses the text; nothing else does.

#include <chrono>
#include <string>
#include <string_view>

namespace velior::cli {

class ConsoleOutput {
public:
    explicit ConsoleOutput(int fd) : fd(fd) {}

    // Queues text and writes what the reader takes now.
    void Add(std::string_view text);
    // Writes what the reader takes within wait (0: without waiting). True when nothing is left.
    bool Flush(std::chrono::milliseconds wait = std::chrono::milliseconds{0});
    bool Empty() const { return pending.empty(); }

private:
    int fd;
    std::string pending;
};

}  // namespace velior::cli
