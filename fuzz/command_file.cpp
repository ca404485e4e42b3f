// send's command-file reader on any input: it either refuses it as a usage error or gives
// commands of printable ASCII within the bounds.

#include <sstream>
#include <string>

#include "cli/command_file.h"
#include "cli/options.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velior;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        const std::vector<std::string> commands = cli::ReadCommands(in, "fuzz");
        fuzz::Require(commands.size() <= cli::kMaxCommands);
        for (const std::string& command : commands) {
            fuzz::Require(!command.empty() && command.size() <= cli::kMaxCommandBytes);
            for (char c : command) fuzz::Require(c >= 0x20 && c <= 0x7E);
        }
    } catch (const cli::UsageError&) {
    }
    return 0;
}
