// velior-cli write: a picture's logo built and written into the register in one go, as the window's
// "Записать в ЭККА" does; when the register is woken follows the model.

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/logo_options.h"
#include "cli/run_report.h"
#include "cli/cli_write_run.h"
#include "lang/translate.h"
#include "platform/utf8_path.h"

namespace velior::cli {
namespace {

int RunWrite(const Args& args, RunReport& report)
{
    Options options(
        "velior-cli write [PICTURE] --port PORT [--speed BAUD] [--ecr NN] [--model A|B] [--placement 0-3] "
        "[--width 0-192] [--height 0-200] [--threshold 0-255|auto] [--fit] [--dither [METHOD]] [--center] [--invert] "
        "[--rotate 0|90|180|270] "
        "[--text LINE]... [--font NAME|FILE] [--font-size 6-200]... [--bold] [--italic] [--align left|center|right]... "
        "[--line-spacing 0-50] [--frame 0-4] [--fit-text] [--text-position above|below] [--yes] [--if-changed] [--journal FILE | --no-journal] [--json]",
        Tr("Строит логотип из изображения и записывает его в ЭККА. PICTURE - файл изображения, «-» - стандартный ввод "
           "(тогда нужен --yes)."
           " Строки --text рисуются шрифтом точка в точку: одни, над изображением или под ним."));
    SetPictureArgument(options);
    AddLineOptions(options);
    AddCommandListOptions(options);
    AddSizeOptions(options);
    AddTextOptions(options);
    options.AddFlag("if-changed", Tr("записать, только если этого списка команд ещё нет в этом ЭККА (по history.csv: "
                                     "последняя запись в него была другой или не удалась)"));
    options.AddJson();
    if (!options.Parse(args, report)) return kExitOk;

    const LineOptions line = ReadLineOptions(options);
    const bool ifChanged = options.Flag("if-changed");
    // Only the journal folder's history tells what a register holds; --journal FILE and --no-journal add no line.
    if (ifChanged && line.journal.where != JournalChoice::Where::STATE_FOLDER)
        throw UsageError(Tr("--if-changed читает и дописывает history.csv: его нельзя указывать с --journal или --no-journal"));
    const LogoChoice choice = ReadLogoChoice(options);
    const PictureLogo logo = LoadLogo(options, choice);
    report.Result().threshold = logo.threshold;
    WriteOffer offer = OfferWrite(logo.area, choice.model, choice.placement);
    const std::string& picture = options.Positional(0);
    offer.picture = picture == "-" ? "" : Utf8FileName(picture);
    if (ifChanged) {
        if (const std::optional<int> ended = EndIfUnchanged(offer, line, report)) return *ended;
    }
    return RunWriteSession(std::move(offer), line, report);
}

const CommandRegistration kWrite({"write", N_("построить логотип из изображения и записать его в ЭККА"), RunWrite, 40});

}  // namespace
}  // namespace velior::cli
