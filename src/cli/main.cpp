// velior-cli: the command-line face of Velior.

#include <algorithm>
#include <iostream>
#include <string_view>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/language_option.h"
#include "cli/options.h"
#include "cli/run_report.h"
#include "platform/console.h"
#include "platform/stop_requests.h"
#include "lang/fill.h"
#include "lang/translate.h"
#include "res/strings.h"
#include "res/version.h"

using namespace velior;
using namespace velior::cli;

namespace {

constexpr char kJsonArgument[] = "--json";

void PrintUsage(std::ostream& out)
{
    out << Tr(strings::kUsage) << "velior-cli COMMAND [OPTIONS]\n"
        << Tr(strings::kProgramSummary) << "\n\n"
        << Tr("Команды:") << "\n";
    for (const Command& command : AllCommands()) {
        std::string name = command.name;
        name.resize(10, ' ');
        out << "  " << name << Tr(command.summary) << "\n";
    }
    out << "\n" << Tr("Справка по команде: velior-cli COMMAND --help") << "\n"
        << Tr("Версия: velior-cli --version") << "\n"
        << Tr("Вывод для сценариев: velior-cli COMMAND ... --json") << "\n"
        << Tr("Язык: velior-cli COMMAND ... --lang ru|uk|en (без него — язык системы)") << "\n";
}

int Run(const std::vector<std::string>& arguments, RunReport& report)
{
    if (arguments.size() < 2) {
        PrintUsage(std::cerr);
        return report.End(kEndBadUsage, Tr("не указана команда"));
    }
    const std::string& name = arguments[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(report.Out());
        return report.End(kEndHelp, "");
    }
    if (name == "--version") {
        report.Out() << kVersionLine << "\n";
        report.Result().version = kVersionLine;
        return report.End(kEndVersion, "");
    }
    for (const Command& command : AllCommands()) {
        if (name != command.name) continue;
        try {
            return command.run(Args(arguments.begin() + 2, arguments.end()), report);
        } catch (const UsageError& error) {
            const std::string help = Fill(Tr("Справка: velior-cli %1 --help"), {name});
            std::cerr << "velior-cli " << name << ": " << error.what() << "\n" << help << "\n";
            if (std::string_view(error.Ending().key) == kEndBadUsage.key) report.Result().hint = help;
            return report.End(error.Ending(), error.what());
        }
    }
    const std::string unknown = Fill(Tr("неизвестная команда «%1»"), {name});
    std::cerr << "velior-cli: " << unknown << "\n";
    PrintUsage(std::cerr);
    return report.End(kEndBadUsage, unknown);
}

}  // namespace

int main(int argc, char** argv)
{
    // First of all, before any thread starts: from here on Ctrl+C, SIGTERM and SIGHUP (the console's
    // close on Windows) are requests that each command takes as a stop, so that a run ended at any
    // moment still gives its result line, and a write its journal and history line.
    StopRequests stop;
    std::vector<std::string> arguments = PrepareConsole(argc, argv);
    const LanguageChoice language = TakeLanguageOption(arguments);
    SetLanguage(language.language);
    // Looked for before anything is parsed, so that a mistake anywhere on the same command line is
    // told as JSON too; "--json=..." is such a mistake, and asks for JSON all the same.
    const bool json = std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
        return argument == kJsonArgument || argument.starts_with(std::string(kJsonArgument) + "=");
    });
    RunReport report(json, &stop);
    if (language.error) {
        std::cerr << "velior-cli: " << *language.error << "\n";
        return report.Finish(report.End(kEndBadUsage, *language.error));
    }
    return report.Finish(Run(arguments, report));
}
