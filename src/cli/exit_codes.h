#pragma once
// Exit codes of velior-cli, shared by every subcommand; those of a write's outcomes come from the
// core, which decides how each outcome is shown (write/write_outcome.h). Beside them the ends that
// are velior-cli's own, each with its stable English key for --json; the keys of a write's and a
// search's outcomes come from the core (OutcomeKey). Keys are never translated nor changed.

#include "write/write_outcome.h"

namespace velior::cli {
using velior::kExitIncomplete;   // the write ended incomplete or timed out
using velior::kExitInterrupted;  // stopped by Ctrl+C (SIGINT) or SIGTERM
using velior::kExitOk;           // every command answered (or the job done)
using velior::kExitPort;         // the port could not be opened
inline constexpr int kExitUsage = 2;  // bad usage or bad input

struct CliEnding {
    const char* key;
    int exitCode;
};

inline constexpr CliEnding kEndDone{"succeeded", kExitOk};        // script, preview, ports: the job done
inline constexpr CliEnding kEndHelp{"help", kExitOk};             // --help: the help is on stderr with --json
inline constexpr CliEnding kEndVersion{"version", kExitOk};       // --version: the result holds it
inline constexpr CliEnding kEndBadUsage{"bad_usage", kExitUsage};  // unknown command or option, bad value
inline constexpr CliEnding kEndBadInput{"bad_input", kExitUsage};  // a picture or command file that cannot be used
inline constexpr CliEnding kEndNotSaved{"not_saved", kExitUsage};  // preview's file could not be written
// The Z-report question could not be asked (no terminal) and --yes was not given: nothing was sent.
inline constexpr CliEnding kEndNotConfirmed{"not_confirmed", kExitUsage};
inline constexpr CliEnding kEndDeclined{"declined", kExitIncomplete};  // the question answered "no"
// Stopped (Ctrl+C, SIGTERM, SIGHUP) before a command that does not write had done its job.
inline constexpr CliEnding kEndStopped{"stopped", kExitInterrupted};
// Standard output could not take the text (script's list, ports' list without --json).
inline constexpr CliEnding kEndOutputFailed{"output_failed", kExitIncomplete};
}  // namespace velior::cli
