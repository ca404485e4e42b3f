#include "window/main_window_command_line.h"

#include "res/strings.h"

namespace velior {

WindowCommandLine ParseWindowCommandLine(const std::vector<std::string>& arguments)
{
    WindowCommandLine line;
    std::vector<std::string> pictures;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
            pictures.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--version") {
            return {WindowCommandLine::PRINT_VERSION, {}, {}};
        } else if (argument == "--help" || argument == "-h") {
            return {WindowCommandLine::PRINT_HELP, {}, {}};
        } else if (line.error.empty()) {
            line.error = "неизвестный параметр " + argument;
        }
    }
    if (line.error.empty() && pictures.size() > 1)
        line.error = "лишний аргумент «" + pictures[1] + "»: окно открывает одно изображение";
    if (!line.error.empty()) {
        line.action = WindowCommandLine::USAGE_ERROR;
        return line;
    }
    if (!pictures.empty()) line.picture = pictures.front();
    return line;
}

std::string WindowHelpText()
{
    return std::string(Tr(strings::kUsage)) + "velior [PICTURE]\n" + Tr(strings::kProgramSummary) + "\n" +
           "Открывает окно программы; с PICTURE в нём сразу загружен этот рисунок.\n\n" + Tr(strings::kOptionsHeading) +
           "\n"
           "  -h, --help     " + Tr(strings::kHelpOption) + "\n" +
           "  --version      " + Tr(strings::kVersionOption) + "\n\n" +
           "Работа из терминала, без окна: velior-cli --help\n";
}

}  // namespace velior
