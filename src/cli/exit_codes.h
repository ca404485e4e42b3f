#pragma once
// Exit codes of velior-cli, shared by every subcommand.

namespace velior::cli {
inline constexpr int kExitOk = 0;             // every command answered (or the job done)
inline constexpr int kExitIncomplete = 1;     // the write ended incomplete or timed out
inline constexpr int kExitUsage = 2;          // bad usage or bad input
inline constexpr int kExitPort = 3;           // the port could not be opened
inline constexpr int kExitInterrupted = 130;  // stopped by Ctrl+C (SIGINT) or SIGTERM: what shells report for Ctrl+C
}  // namespace velior::cli
