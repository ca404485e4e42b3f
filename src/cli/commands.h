#pragma once
// The subcommands of velior-cli. Each takes its arguments after the subcommand's name and
// returns the process's exit code (exit_codes.h); a UsageError thrown from one becomes exit 2.

#include <string>
#include <vector>

namespace velior::cli {

using Args = std::vector<std::string>;

struct Command {
    const char* name;
    const char* summary;
    int (*run)(const Args& args);
};

// Every subcommand, in the order --help lists them.
const std::vector<Command>& AllCommands();

}  // namespace velior::cli
