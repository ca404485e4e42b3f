// velior-cli send: each non-empty line of a file sent to the register as one command.

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "cli/cli_texts.h"
#include "cli/command_file.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "cli/run_report.h"
#include "cli/cli_write_run.h"
#include "lang/fill.h"
#include "lang/translate.h"
#include "platform/system_error_text.h"
#include "platform/utf8_path.h"

namespace velior::cli {
namespace {

std::vector<std::string> ReadCommandFile(const std::string& path)
{
    if (path == "-") return ReadCommands(std::cin, Tr(texts::kStandardInputName));
    std::error_code error;
    if (std::filesystem::is_directory(PathFromUtf8(path), error))
        throw InputError(Fill(Tr("не удалось открыть файл %1: %2"), {path, SystemErrorText(std::make_error_code(std::errc::is_a_directory))}));
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    if (!file) throw InputError(Fill(Tr("не удалось открыть файл %1: %2"), {path, SystemErrorText({errno, std::generic_category()})}));
    return ReadCommands(file, path);
}

int RunSend(const Args& args, RunReport& report)
{
    Options options("velior-cli send FILE --port PORT [--speed BAUD] [--ecr NN] [--wake-once] [--yes] "
                    "[--journal FILE | --no-journal] [--json]",
                    Tr("Отправляет в ЭККА каждую непустую строку FILE (или стандартного ввода для «-») как команду."));
    options.SetPositional({Tr("файл с командами")});
    AddLineOptions(options);
    options.AddFlag("wake-once", Tr("будить ЭККА только перед первой командой (как для QS-480B)"));
    options.AddJson();
    if (!options.Parse(args, report)) return kExitOk;

    const LineOptions line = ReadLineOptions(options);
    const std::string& path = options.Positional(0);
    const auto commands = ReadCommandFile(path);
    // Nothing to write is no write: the end sequence alone would be reported as a success.
    if (commands.empty())
        throw InputError(path == "-" ? std::string(Tr("на стандартном вводе нет ни одной команды"))
                                     : Fill(Tr("%1: в файле нет ни одной команды"), {path}));
    const WakeUp wakeUp = options.Flag("wake-once") ? WakeUp::ONCE_PER_RUN : WakeUp::EVERY_COMMAND;
    return RunWriteSession({commands, wakeUp, std::nullopt, std::nullopt, path == "-" ? "" : Utf8FileName(path)}, line,
                           report);
}

const CommandRegistration kSend({"send", N_("отправить в ЭККА команды из файла"), RunSend, 30});

}  // namespace
}  // namespace velior::cli
