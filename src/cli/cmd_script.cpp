// velior-cli script: the command list of a picture, one command a line, alone on stdout.

#include <iostream>
#include <string>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/logo_options.h"

namespace velior::cli {
namespace {

// Turns the picture into the logo area, then the area into commands; the picture settings shape
// only the area, while model and placement go only to the command list.
int RunScript(const Args& args)
{
    Options options(
        "velior-cli script PICTURE [--model A|B] [--placement 0-3] [--width 0-192] [--height 0-200] "
        "[--threshold 0-255|auto] [--fit] [--dither [METHOD]] [--center] [--invert] [--rotate 0|90|180|270]",
        "Печатает список команд записи логотипа, построенный из изображения, по одной команде в строке. "
        "PICTURE - файл изображения, «-» - стандартный ввод.");
    options.SetPositional({"файл изображения"});
    AddCommandListOptions(options);
    AddSizeOptions(options);
    if (!options.Parse(args)) return kExitOk;

    const LogoChoice choice = ReadLogoChoice(options);
    const LogoArea area = LoadLogo(options.Positional(0), choice.settings);

    // Nothing reaches stdout until the list is complete, so an exception while building it leaves
    // no partial list for a reader to take as whole.
    std::string text;
    for (const std::string& command : BuildCommandList(area, choice.model, choice.placement))
        text.append(command).append("\n");
    // The flush makes a late write error count here; the message goes to stderr, which keeps
    // stdout to commands alone.
    if (!std::cout.write(text.data(), static_cast<std::streamsize>(text.size())).flush()) {
        std::cerr << "velior-cli script: не удалось вывести список команд\n";
        return kExitIncomplete;
    }
    return kExitOk;
}

const CommandRegistration kScript({"script", "вывести список команд логотипа из изображения", RunScript, 10});

}  // namespace
}  // namespace velior::cli
