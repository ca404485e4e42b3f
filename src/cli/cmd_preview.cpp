// velior-cli preview: the 192 x 200 logo area of a picture as a black-and-white PNG, BMP or PBM, exactly
// the dots that a write with the same options sends.

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/logo_options.h"
#include "cli/run_report.h"
#include "lang/fill.h"
#include "lang/translate.h"
#include "picture/dots_file.h"

namespace velior::cli {
namespace {

int RunPreview(const Args& args, RunReport& report)
{
    Options options(
        "velior-cli preview [PICTURE] [--width 0-192] [--height 0-200] [--threshold 0-255|auto] [--fit] [--dither "
        "[METHOD]] [--center] [--invert] [--rotate 0|90|180|270] "
        "[--text LINE]... [--font NAME|FILE] [--font-size 6-200]... [--bold] [--italic] [--align left|center|right]... "
        "[--line-spacing 0-50] [--frame 0-4] [--fit-text] [--text-position above|below] --output FILE [--json]",
        Tr("Сохраняет чёрно-белый логотип 192 x 200 точек, который будет записан в ЭККА, в файл PNG, BMP или PBM. "
           "PICTURE - файл изображения, «-» - стандартный ввод."
           " Строки --text рисуются шрифтом точка в точку: одни, над изображением или под ним."));
    SetPictureArgument(options);
    AddSizeOptions(options);
    AddTextOptions(options);
    options.AddValue("output", "FILE", Tr("файл для логотипа: .png, .bmp или .pbm (обязательный)"));
    options.AddJson();
    if (!options.Parse(args, report)) return kExitOk;

    const LogoChoice choice = ReadLogoChoice(options);
    const std::string output = options.Required("output");
    // Checked before the picture is decoded, so that a large photo is not read for nothing.
    if (!HasDotsFileExtension(output))
        throw UsageError(Fill(Tr("имя файла --output должно оканчиваться на .png, .bmp или .pbm, а не «%1»"), {output}));

    const PictureLogo logo = LoadLogo(options, choice);
    report.Result().threshold = logo.threshold;
    // A decode can take a while: a stop that came meanwhile ends the command before its output.
    if (report.StopArrived()) return report.EndStopped();
    std::string error;
    if (!SaveDots(output, logo.area, &error)) throw UsageError(error, kEndNotSaved);
    report.Result().output = output;
    return report.End(kEndDone, "");
}

const CommandRegistration kPreview({"preview", N_("сохранить чёрно-белый логотип из изображения в PNG"), RunPreview, 20});

}  // namespace
}  // namespace velior::cli
