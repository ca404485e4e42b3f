#pragma once
// What one run of velior-cli tells a script besides its texts. Without --json nothing more: the texts
// go where they always went. With --json stdout carries JSON Lines only (json_output.h): a long job's
// progress as it comes and, however the run ends, exactly one result line whose "exit" is the
// process's exit code. A command fills the result as it learns things (the line, the counts), so
// that a failure thrown later still carries them. The texts for people stay on stderr; what a
// command prints on stdout otherwise is either in the result (the command list, the ports, the
// registers found) or, help and version, goes to stderr.

#include <cstddef>
#include <ostream>
#include <string>

#include "cli/exit_codes.h"
#include "cli/json_output.h"

namespace velior {
class StopRequests;
}

namespace velior::cli {

class RunReport {
public:
    // stop: the process's stop requests, taken from the first moment of the run (main), so that a
    // signal at any moment ends the run in order, with its result; none in tests of the report.
    explicit RunReport(bool json, StopRequests* stop = nullptr) : json(json), stop(stop) {}

    bool Json() const { return json; }
    // Where a command's text for stdout goes: stdout, or stderr with --json.
    std::ostream& Out() const;
    JsonResult& Result() { return result; }

    // The outcome's key and the user's words for it; returns the exit code, to be returned by the command.
    int End(const CliEnding& ending, std::string message);
    int End(const char* key, int exitCode, std::string message);

    // A write's or a search's progress: a progress line with --json, nothing otherwise.
    void Progress(std::size_t answered, std::size_t total);
    void Progress(const SearchProgress& progress);

    // Once, when the run has ended with exitCode: the result line with --json. Returns exitCode.
    int Finish(int exitCode);

    // True when a stop (Ctrl+C, SIGTERM, SIGHUP; the console's close on Windows) has come since the
    // last look; never waits.
    bool StopArrived();
    // A command that writes nothing, stopped before it was done: "Прервано." on stderr; the exit code.
    int EndStopped();

private:
    bool json;
    StopRequests* stop;
    JsonResult result;
};

}  // namespace velior::cli
