// velior-cli send: each non-empty line of a file sent to the register as one command.

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <istream>

#include "cli/commands.h"
#include "cli/write_session.h"
#include "platform/system_error_text.h"
#include "platform/utf8_path.h"

namespace velior::cli {
namespace {

// The longest row command is well under 200 characters; a longer line is no command at all.
constexpr std::size_t kMaxLineBytes = 1024;
// Far above the 201 commands of a whole logo.
constexpr std::size_t kMaxCommands = 10000;

std::string Reason(int error)
{
    switch (error) {
        case ENOENT:
            return "файл не найден";
        case EACCES:
            return "нет доступа";
        case EISDIR:
            return "это папка, а не файл";
        default:
            return SystemErrorText({error, std::generic_category()});
    }
}

// One command per non-empty line; lines end in LF or CR LF and the end is never part of a command.
// Read line by line with bounds, so that endless or huge input (/dev/zero, a pipe that never ends
// a line) is refused at once instead of filling the memory.
std::vector<std::string> ReadCommands(std::istream& in, const std::string& source)
{
    std::vector<std::string> commands;
    std::string line;
    for (std::size_t number = 1; in; ++number) {
        const std::string where = source + ", строка " + std::to_string(number);
        line.clear();
        char c;
        while (in.get(c) && c != '\n') {
            if (line.size() == kMaxLineBytes)
                throw UsageError(where + ": длиннее " + std::to_string(kMaxLineBytes) +
                                 " байт, такой команды не бывает");
            line.push_back(c);
        }
        if (in.bad()) throw UsageError("не удалось прочитать " + source);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) {
            for (char ch : line) {
                if (ch < 0x20 || ch > 0x7E)
                    throw UsageError(where + ": команда должна состоять из печатных символов ASCII");
            }
            if (commands.size() == kMaxCommands)
                throw UsageError(source + ": больше " + std::to_string(kMaxCommands) + " команд");
            commands.push_back(line);
        }
    }
    return commands;
}

std::vector<std::string> ReadCommandFile(const std::string& path)
{
    if (path == "-") return ReadCommands(std::cin, "стандартный ввод");
    std::error_code error;
    if (std::filesystem::is_directory(PathFromUtf8(path), error))
        throw UsageError("не удалось открыть файл " + path + ": " + Reason(EISDIR));
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    if (!file) throw UsageError("не удалось открыть файл " + path + ": " + Reason(errno));
    return ReadCommands(file, path);
}

int RunSend(const Args& args)
{
    Options options("velior-cli send FILE --port PORT [--speed BAUD] [--ecr NN] [--wake-once] [--yes]",
                    "Отправляет в ЭККА каждую непустую строку FILE (или стандартного ввода для «-») как команду.");
    options.SetPositional({"файл с командами"});
    AddLineOptions(options);
    options.AddFlag("wake-once", "будить ЭККА только перед первой командой (как для QS-480B)");
    if (!options.Parse(args)) return 0;

    const LineOptions line = ReadLineOptions(options);
    const std::string& path = options.Positional(0);
    const auto commands = ReadCommandFile(path);
    // Nothing to write is no write: the end sequence alone would be reported as a success.
    if (commands.empty())
        throw UsageError(path == "-" ? "на стандартном вводе нет ни одной команды"
                                     : path + ": в файле нет ни одной команды");
    return RunWriteSession({commands, options.Flag("wake-once") ? WakeUp::ONCE_PER_RUN : WakeUp::EVERY_COMMAND}, line);
}

const CommandRegistration kSend({"send", "отправить в ЭККА команды из файла", RunSend, 30});

}  // namespace
}  // namespace velior::cli
