#pragma once
// The terminal a command-line program talks to. Texts are UTF-8 inside the program. A Linux
// terminal takes them as they are. A Windows console does not: its arguments arrive in the ANSI
// code page, which loses every letter the code page lacks, and UTF-8 bytes written to it come out
// garbled on some consoles even with the UTF-8 code page set. So on Windows the arguments are taken
// from the wide command line, and text for a console is written as UTF-16 (WriteConsoleW);
// redirected output gets the UTF-8 bytes unchanged, with no CR added before LF.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace velior {

// Sets the process's standard streams up for UTF-8 text (std::cout, std::cerr and std::cin are
// the ones to use from then on) and returns the program's arguments, argv[0] included, as UTF-8.
// Once, at the start of main, before any output.
std::vector<std::string> PrepareConsole(int argc, char** argv);

// Whether stream (stdin, stdout or stderr) is a terminal the user types at or watches, rather than
// a file, a pipe or the null device.
bool IsTerminal(std::FILE* stream);

// One line from standard input as UTF-8, without its line end; false at the end of the input, or
// when stopAsked (asked while the line is awaited, every few milliseconds) says so.
bool ReadInputLine(std::string& line, const std::function<bool()>& stopAsked = {});

}  // namespace velior
