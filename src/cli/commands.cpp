/*
 * Gathers subcommands in one shared list during static initialisation and hands out a sorted copy.
 */
#include "cli/commands.h"

#include <algorithm>

namespace velior::cli {
namespace {

std::vector<Command>& Registry()
{
    // Built on first use, so registrations in other files work whatever order statics are
    // initialised in.
    static std::vector<Command> commands;
    return commands;
}

}  // namespace

CommandRegistration::CommandRegistration(const Command& command)
{
    Registry().push_back(command);
}

std::vector<Command> AllCommands()
{
    std::vector<Command> commands = Registry();
    std::sort(commands.begin(), commands.end(), [](const Command& a, const Command& b) { return a.order < b.order; });
    return commands;
}

}  // namespace velior::cli
