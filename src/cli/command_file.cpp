#include "cli/command_file.h"

#include "cli/options.h"
#include "lang/fill.h"
#include "lang/translate.h"

namespace velior::cli {

std::vector<std::string> ReadCommands(std::istream& in, const std::string& source)
{
    constexpr char kCr = '\r';
    std::vector<std::string> commands;
    std::string line;
    for (std::size_t number = 1; in; ++number) {
        const std::string where = Fill(Tr("%1, строка %2"), {source, std::to_string(number)});
        const auto tooLong = [&] {
            return InputError(Fill(TrN("%1: длиннее %2 байта, такой команды не бывает", "%1: длиннее %2 байт, такой команды не бывает",
                                   kMaxCommandBytes),
                               {where, std::to_string(kMaxCommandBytes)}));
        };
        line.clear();
        char c;
        // One byte beyond the limit is held: it may be the CR of a CR LF end, which is no part of the command.
        while (in.get(c) && c != '\n') {
            if (line.size() == kMaxCommandBytes + 1) throw tooLong();
            line.push_back(c);
        }
        if (in.bad()) throw InputError(Fill(Tr("не удалось прочитать %1"), {source}));
        if (!line.empty() && line.back() == kCr) line.pop_back();
        if (line.size() > kMaxCommandBytes) throw tooLong();
        if (!line.empty()) {
            for (char ch : line) {
                if (ch < 0x20 || ch > 0x7E)
                    throw InputError(Fill(Tr("%1: команда должна состоять из печатных символов ASCII"), {where}));
            }
            if (commands.size() == kMaxCommands)
                throw InputError(Fill(TrN("%1: больше %2 команды", "%1: больше %2 команд", kMaxCommands), {source, std::to_string(kMaxCommands)}));
            commands.push_back(line);
        }
    }
    return commands;
}

}  // namespace velior::cli
