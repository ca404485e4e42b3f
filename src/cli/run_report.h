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

namespace velior::cli {

class RunReport {
public:
    explicit RunReport(bool json) : json(json) {}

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

private:
    bool json;
    JsonResult result;
};

}  // namespace velior::cli
