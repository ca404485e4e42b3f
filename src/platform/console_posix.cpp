/*
 * Passes arguments and input through as unconverted bytes.
 */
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

bool ReadInputLine(std::string& line)
{
    // A last line without a line end still returns true.
    return static_cast<bool>(std::getline(std::cin, line));
}

}  // namespace velior
