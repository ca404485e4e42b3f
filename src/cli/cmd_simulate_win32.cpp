// velior-cli simulate on Windows: the simulated register serves on a pseudo-terminal, which
// Windows does not have, so the command says where it runs instead.

#include <iostream>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/run_report.h"
#include "lang/translate.h"

namespace velior::cli {
namespace {

int Run(const Args&, RunReport& report)
{
    const std::string refused = Tr("симулятор ЭККА работает только в Linux: ему нужен псевдотерминал.");
    std::cerr << "velior-cli simulate: " << refused << "\n";
    return report.End(kEndBadUsage, refused);
}

const CommandRegistration kSimulate({"simulate", N_("симулятор ЭККА на псевдотерминале (только в Linux)"), Run, 50});

}  // namespace
}  // namespace velior::cli
