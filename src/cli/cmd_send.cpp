// velior-cli send: each non-empty line of a file sent to the register as one command.

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "cli/command_file.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "cli/run_report.h"
#include "cli/cli_write_run.h"
#include "platform/system_error_text.h"
#include "platform/utf8_path.h"

namespace velior::cli {
namespace {

std::vector<std::string> ReadCommandFile(const std::string& path)
{
    if (path == "-") return ReadCommands(std::cin, "стандартный ввод");
    std::error_code error;
    if (std::filesystem::is_directory(PathFromUtf8(path), error))
        throw InputError("не удалось открыть файл " + path + ": " + SystemErrorText(std::make_error_code(std::errc::is_a_directory)));
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    if (!file) throw InputError("не удалось открыть файл " + path + ": " + SystemErrorText({errno, std::generic_category()}));
    return ReadCommands(file, path);
}

int RunSend(const Args& args, RunReport& report)
{
    Options options("velior-cli send FILE --port PORT [--speed BAUD] [--ecr NN] [--wake-once] [--yes] "
                    "[--journal FILE | --no-journal] [--json]",
                    "Отправляет в ЭККА каждую непустую строку FILE (или стандартного ввода для «-») как команду.");
    options.SetPositional({"файл с командами"});
    AddLineOptions(options);
    options.AddFlag("wake-once", "будить ЭККА только перед первой командой (как для QS-480B)");
    options.AddJson();
    if (!options.Parse(args, report)) return kExitOk;

    const LineOptions line = ReadLineOptions(options);
    const std::string& path = options.Positional(0);
    const auto commands = ReadCommandFile(path);
    // Nothing to write is no write: the end sequence alone would be reported as a success.
    if (commands.empty())
        throw InputError(path == "-" ? "на стандартном вводе нет ни одной команды"
                                     : path + ": в файле нет ни одной команды");
    const WakeUp wakeUp = options.Flag("wake-once") ? WakeUp::ONCE_PER_RUN : WakeUp::EVERY_COMMAND;
    return RunWriteSession({commands, wakeUp, std::nullopt, std::nullopt, path == "-" ? "" : Utf8FileName(path)}, line,
                           report);
}

const CommandRegistration kSend({"send", "отправить в ЭККА команды из файла", RunSend, 30});

}  // namespace
}  // namespace velior::cli
