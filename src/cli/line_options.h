#pragma once
// The line options of velior-cli, read the same way by every command that has them: --port,
// --speed and --ecr of send and write (with --yes and the journal options), the repeatable ones of
// find, and the speed of simulate. Values, defaults and the lists in the help come from the core.

#include <cstdint>
#include <string>
#include <vector>

#include "cli/options.h"
#include "write/journal.h"
#include "write/line_settings.h"

namespace velior::cli {

struct LineOptions {
    LineSettings line;
    bool yes = false;  // the Z-report question answered in advance
    JournalChoice journal;
};

// The line options of send and write, the Z-report answer and the journal options
// (cli/journal_options.h).
void AddLineOptions(Options& options);
LineOptions ReadLineOptions(const Options& options);  // throws UsageError

// "4800, 9600, ..." with " (по умолчанию)" after the default when marked, for a --speed help.
std::string SpeedsHelp(bool markDefault);
// --speed: one of the register's speeds, fallback when absent; every value of a repeated --speed.
std::uint32_t ReadLineSpeed(const Options& options, std::uint32_t fallback);
std::vector<std::uint32_t> ReadLineSpeeds(const Options& options);
// One --ecr value; a UsageError unless it is a number of two digits.
EcrNumber ReadEcrNumber(const std::string& text);

}  // namespace velior::cli
