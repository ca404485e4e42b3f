// velior-cli script: the command list of a picture, one command a line, alone on stdout.

#include <iostream>
#include <string>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/logo_options.h"
#include "cli/run_report.h"
#include "lang/translate.h"

namespace velior::cli {
namespace {

int RunScript(const Args& args, RunReport& report)
{
    Options options(
        "velior-cli script [PICTURE] [--model A|B] [--placement 0-3] [--width 0-192] [--height 0-200] "
        "[--threshold 0-255|auto] [--fit] [--dither [METHOD]] [--center] [--invert] [--rotate 0|90|180|270] "
        "[--text LINE]... [--font NAME|FILE] [--font-size 6-200]... [--bold] [--italic] [--align left|center|right]... "
        "[--line-spacing 0-50] [--frame 0-4] [--fit-text] [--text-position above|below] [--json]",
        Tr("Печатает список команд записи логотипа, построенный из изображения, по одной команде в строке. "
           "PICTURE - файл изображения, «-» - стандартный ввод."
           " Строки --text рисуются шрифтом точка в точку: одни, над изображением или под ним."));
    SetPictureArgument(options);
    AddCommandListOptions(options);
    AddSizeOptions(options);
    AddTextOptions(options);
    options.AddJson();
    if (!options.Parse(args, report)) return kExitOk;

    const LogoChoice choice = ReadLogoChoice(options);
    const PictureLogo logo = LoadLogo(options, choice);
    report.Result().threshold = logo.threshold;
    // A decode can take a while: a stop that came meanwhile ends the command before its output.
    if (report.StopArrived()) return report.EndStopped();

    std::vector<std::string> commands = BuildCommandList(logo.area, choice.model, choice.placement);
    if (report.Json()) {
        report.Result().commands = std::move(commands);
        return report.End(kEndDone, "");
    }
    std::string text;
    for (const std::string& command : commands) text.append(command).append("\n");
    if (!std::cout.write(text.data(), static_cast<std::streamsize>(text.size())).flush()) {
        const std::string failed = Tr("не удалось вывести список команд");
        std::cerr << "velior-cli script: " << failed << "\n";
        return report.End(kEndOutputFailed, failed);
    }
    return report.End(kEndDone, "");
}

const CommandRegistration kScript({"script", N_("вывести список команд логотипа из изображения"), RunScript, 10});

}  // namespace
}  // namespace velior::cli
