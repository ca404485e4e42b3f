#pragma once
// Exit codes of velior-cli, shared by every subcommand; those of a write's outcomes come from the
// core, which decides how each outcome is shown (write/write_outcome.h).

#include "write/write_outcome.h"

namespace velior::cli {
using velior::kExitIncomplete;   // the write ended incomplete or timed out
using velior::kExitInterrupted;  // stopped by Ctrl+C (SIGINT) or SIGTERM
using velior::kExitOk;           // every command answered (or the job done)
using velior::kExitPort;         // the port could not be opened
inline constexpr int kExitUsage = 2;  // bad usage or bad input
}  // namespace velior::cli
