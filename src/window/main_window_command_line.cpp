/*
 * Turns the window program's arguments into one action and builds the help text. A single pass
 * sorts pictures from options and holds back the first unknown option instead of returning at
 * once, so a later --version or --help still wins. Surplus pictures are judged only after the
 * pass.
 */
#include "window/main_window_command_line.h"

#include "res/strings.h"

namespace velior {
namespace {

// The text with its %1 replaced by value.
std::string Filled(std::string text, const std::string& value)
{
    if (const std::size_t at = text.find("%1"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace

WindowCommandLine ParseWindowCommandLine(const std::vector<std::string>& arguments)
{
    WindowCommandLine line;
    std::vector<std::string> pictures;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        // Tested before the option names: once "--" has been seen, even "--help" or a second "--"
        // is taken as a picture.
        if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
            pictures.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--version") {
            return {WindowCommandLine::PRINT_VERSION, {}, {}};
        } else if (argument == "--help" || argument == "-h") {
            return {WindowCommandLine::PRINT_HELP, {}, {}};
        } else if (line.error.empty()) {
            line.error = Filled(Tr(N_("неизвестный параметр %1")), argument);
        }
    }
    // An unknown option is reported ahead of a surplus picture: "-x a b" gives an error naming -x,
    // while "a b c" gives one naming b.
    if (line.error.empty() && pictures.size() > 1)
        line.error = Filled(Tr(N_("лишний аргумент «%1»: окно открывает одно изображение")), pictures[1]);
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
           Tr(N_("Открывает окно программы; с PICTURE в нём сразу загружен этот рисунок.")) + "\n\n" +
           Tr(strings::kOptionsHeading) +
           "\n"
           "  -h, --help     " + Tr(strings::kHelpOption) + "\n" +
           "  --version      " + Tr(strings::kVersionOption) + "\n\n" +
           Tr(N_("Работа из терминала, без окна: velior-cli --help")) + "\n";
}

}  // namespace velior
