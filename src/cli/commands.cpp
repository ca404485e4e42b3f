#include "cli/commands.h"

namespace velior::cli {

// Defined in cmd_*.cpp, one file per subcommand.

const std::vector<Command>& AllCommands()
{
    static const std::vector<Command> commands = {
    };
    return commands;
}

}  // namespace velior::cli
