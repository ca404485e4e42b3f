// velior-cli simulate on Windows: the simulated register serves on a pseudo-terminal, which
// Windows does not have, so the command says where it runs instead.

#include <iostream>

#include "cli/commands.h"
#include "cli/exit_codes.h"

namespace velior::cli {
namespace {

int Run(const Args&)
{
    std::cerr << "velior-cli simulate: симулятор ЭККА работает только в Linux: ему нужен псевдотерминал.\n";
    return kExitUsage;
}

const CommandRegistration kSimulate({"simulate", "симулятор ЭККА на псевдотерминале (только в Linux)", Run, 50});

}  // namespace
}  // namespace velior::cli
