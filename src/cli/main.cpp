// velior-cli: the command-line face of Velior.

#include <iostream>

#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/options.h"
#include "platform/console.h"
#include "res/version.h"

using namespace velior;
using namespace velior::cli;

namespace {

void PrintUsage(std::ostream& out)
{
    out << texts::kUsage << "velior-cli COMMAND [OPTIONS]\n"
        << "Программирование логотипа ЭККА QS-480A и QS-480B через последовательный порт.\n\nКоманды:\n";
    for (const Command& command : AllCommands()) {
        std::string name = command.name;
        // Pads the name to 10 characters so that the summaries line up: "write" gets five spaces.
        // A longer name would be cut, so keep names below 10 to leave a gap.
        name.resize(10, ' ');
        out << "  " << name << command.summary << "\n";
    }
    out << "\nСправка по команде: velior-cli COMMAND --help\n"
        << "Версия: velior-cli --version\n";
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments = PrepareConsole(argc, argv);
    // The first element is the program's own name, so fewer than two means that no command was
    // given.
    if (arguments.size() < 2) {
        PrintUsage(std::cerr);
        return kExitUsage;
    }
    const std::string& name = arguments[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(std::cout);
        return kExitOk;
    }
    if (name == "--version") {
        std::cout << kVersionLine << "\n";
        return kExitOk;
    }
    // Names must match exactly; with two registrations of one name, the first in --help order
    // runs.
    for (const Command& command : AllCommands()) {
        if (name != command.name) continue;
        try {
            // The command sees just what follows its name: "velior-cli write a.png --yes" passes
            // {"a.png", "--yes"}. UsageError is the one exception turned into an exit code here;
            // others leave main.
            return command.run(Args(arguments.begin() + 2, arguments.end()));
        } catch (const UsageError& error) {
            std::cerr << "velior-cli " << name << ": " << error.what() << "\n"
                      << "Справка: velior-cli " << name << " --help\n";
            return kExitUsage;
        }
    }
    std::cerr << "velior-cli: неизвестная команда «" << name << "»\n";
    PrintUsage(std::cerr);
    return kExitUsage;
}
