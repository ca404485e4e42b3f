#include <poll.h>
#include <unistd.h>

#include <iostream>

#include "platform/console.h"

namespace velior {

std::vector<std::string> PrepareConsole(int argc, char** argv)
{
    return {argv, argv + argc};
}

bool IsTerminal(std::FILE* stream)
{
    return isatty(fileno(stream)) != 0;
}

bool ReadInputLine(std::string& line, const std::function<bool()>& stopAsked)
{
    // Stop signals are blocked while a command runs (StopRequests), so nothing interrupts a read:
    // the wait for input looks for them itself.
    constexpr int kStopPollMs = 20;
    while (stopAsked && std::cin.rdbuf()->in_avail() <= 0) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, kStopPollMs) > 0) break;
        if (stopAsked()) return false;
    }
    return static_cast<bool>(std::getline(std::cin, line));
}

}  // namespace velior
