#include "cli/command_file.h"

#include "cli/options.h"

namespace velior::cli {

std::vector<std::string> ReadCommands(std::istream& in, const std::string& source)
{
    constexpr char kCr = '\r';
    std::vector<std::string> commands;
    std::string line;
    for (std::size_t number = 1; in; ++number) {
        const std::string where = source + ", строка " + std::to_string(number);
        const auto tooLong = [&] {
            return InputError(where + ": длиннее " + std::to_string(kMaxCommandBytes) + " байт, такой команды не бывает");
        };
        line.clear();
        char c;
        // One byte beyond the limit is held: it may be the CR of a CR LF end, which is no part of the command.
        while (in.get(c) && c != '\n') {
            if (line.size() == kMaxCommandBytes + 1) throw tooLong();
            line.push_back(c);
        }
        if (in.bad()) throw InputError("не удалось прочитать " + source);
        if (!line.empty() && line.back() == kCr) line.pop_back();
        if (line.size() > kMaxCommandBytes) throw tooLong();
        if (!line.empty()) {
            for (char ch : line) {
                if (ch < 0x20 || ch > 0x7E)
                    throw InputError(where + ": команда должна состоять из печатных символов ASCII");
            }
            if (commands.size() == kMaxCommands)
                throw InputError(source + ": больше " + std::to_string(kMaxCommands) + " команд");
            commands.push_back(line);
        }
    }
    return commands;
}

}  // namespace velior::cli
