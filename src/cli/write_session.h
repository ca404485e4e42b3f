#pragma once
// A whole write from the terminal, shared by `send` and `write`: the line options, the Z-report
// question, opening the port, the writer with its progress bar, the 3000 ms time-out and the outcome.

#include <cstdint>
#include <string>
#include <vector>

#include "cli/options.h"
#include "write/write_session.h"

namespace velior::cli {

struct LineSettings {
    std::string port;
    std::uint32_t speed = kLineSpeeds[0];
    std::string ecr = kDefaultEcrNumber;
    bool yes = false;  // the Z-report question answered in advance
};

void AddLineOptions(Options& options);
LineSettings ReadLineOptions(const Options& options);  // throws UsageError

// Runs the write and returns the exit code: 0 every command answered, 1 incomplete or timed out,
// 2 the question refused or not answerable, 3 the port could not be opened, 130 stopped by Ctrl+C
// or SIGTERM (after the pass under way, without the end sequence).
int RunWriteSession(const std::vector<std::string>& commands, int wakeUpMode, const LineSettings& settings);

}  // namespace velior::cli
