// velior-cli send: each non-empty line of a file sent to the register as one command.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "cli/commands.h"
#include "cli/write_session.h"

namespace velior::cli {
namespace {

std::string Reason(int error)
{
    switch (error) {
        case ENOENT: return "файл не найден";
        case EACCES: return "нет доступа";
        case EISDIR: return "это папка, а не файл";
        default: return std::strerror(error);
    }
}

std::string ReadAll(const std::string& path)
{
    if (path == "-") return std::string(std::istreambuf_iterator<char>(std::cin), {});
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) throw UsageError("не удалось открыть файл " + path + ": " + Reason(EISDIR));
    std::ifstream file(path, std::ios::binary);
    if (!file) throw UsageError("не удалось открыть файл " + path + ": " + Reason(errno));
    std::string text(std::istreambuf_iterator<char>(file), {});
    if (file.bad()) throw UsageError("не удалось прочитать файл " + path);
    return text;
}

// One command per non-empty line; lines end in LF or CR LF and the end is never part of a command.
std::vector<std::string> SplitCommands(const std::string& text, const std::string& path)
{
    std::vector<std::string> commands;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        for (char c : line) {
            if (c < 0x20 || c > 0x7E)
                throw UsageError(path + ", строка " + std::to_string(number) +
                                 ": команда должна состоять из печатных символов ASCII");
        }
        commands.push_back(line);
    }
    return commands;
}

int RunSend(const Args& args)
{
    Options options("velior-cli send FILE --port PORT [--speed BAUD] [--ecr NN] [--wake-once] [--yes]",
                    "Отправляет в ЭККА каждую непустую строку FILE (или стандартного ввода для «-») как команду.");
    options.SetPositional({"файл с командами"});
    AddLineOptions(options);
    options.AddFlag("wake-once", "будить ЭККА только перед первой командой (как для QS-480B)");
    if (!options.Parse(args)) return 0;

    const LineSettings settings = ReadLineOptions(options);
    const std::string& path = options.Positional(0);
    const auto commands = SplitCommands(ReadAll(path), path);
    return RunWriteSession(commands, options.Flag("wake-once") ? 1 : 0, settings);
}

const CommandRegistration kSend({"send", "отправить в ЭККА команды из файла", RunSend, 30});

}  // namespace
}  // namespace velior::cli
