#pragma once
// The subcommands of velior-cli. Each lives in a cmd_*.cpp of its own and registers itself with a
// static CommandRegistration. A subcommand takes its arguments after its name and returns the
// process's exit code (exit_codes.h), having recorded in the report how it ended; a UsageError
// thrown from one becomes exit 2, recorded by main.

#include <string>
#include <vector>

namespace velior::cli {

class RunReport;
using Args = std::vector<std::string>;

struct Command {
    const char* name;
    const char* summary;
    int (*run)(const Args& args, RunReport& report);
    int order;  // position in the --help list
};

// Every registered subcommand, in --help order.
std::vector<Command> AllCommands();

struct CommandRegistration {
    explicit CommandRegistration(const Command& command);
};

}  // namespace velior::cli
