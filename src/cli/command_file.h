#pragma once
// The command file of `velior-cli send`: one command per non-empty line. Lines end in LF or CR LF
// and the end is never part of a command, nor counted in its length. Read with bounds (a line of
// at most kMaxCommandBytes, at most kMaxCommands commands), so that endless or huge input
// (/dev/zero, a pipe that never ends a line) is refused at once instead of filling the memory.
// Every problem is a UsageError naming the source (and the line).

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace velior::cli {

// The longest row command is well under 200 characters; a longer line is no command at all.
constexpr std::size_t kMaxCommandBytes = 1024;
// Far above the 201 commands of a whole logo.
constexpr std::size_t kMaxCommands = 10000;

// source: how messages name the input ("стандартный ввод", or the file's path).
std::vector<std::string> ReadCommands(std::istream& in, const std::string& source);

}  // namespace velior::cli
