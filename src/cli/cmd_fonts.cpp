// velior-cli fonts: the fonts installed on the machine that a text logo can use, one face a line.

#include <iostream>
#include <string>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/options.h"
#include "cli/run_report.h"
#include "lang/translate.h"
#include "text/installed_fonts.h"

namespace velior::cli {
namespace {

int RunFonts(const Args& args, RunReport& report)
{
    Options options("velior-cli fonts [--json]",
                    Tr("Показывает установленные шрифты, которыми можно написать текст логотипа (--font): "
                       "семейство, начертание и файл."));
    options.AddJson();
    // A false return ends the run with success before the fonts are looked up.
    if (!options.Parse(args, report)) return kExitOk;

    const std::vector<InstalledFont>& fonts = InstalledFonts();
    // Finding no fonts is not a failure: the run still ends as kEndDone, with this text as the
    // JSON message or the only line printed.
    const std::string none = fonts.empty() ? Tr("Шрифтов не найдено.") : "";
    if (report.Json()) {
        std::vector<FontRow> rows;
        for (const InstalledFont& font : fonts) rows.push_back({font.family, font.style, font.file, font.index});
        report.Result().fonts = std::move(rows);
        return report.End(kEndDone, none);
    }
    std::string text = none.empty() ? "" : none + "\n";
    // Tabs separate the columns, since family and style names can contain spaces. The face index
    // goes only into the JSON rows.
    for (const InstalledFont& font : fonts) text += font.family + "\t" + font.style + "\t" + font.file + "\n";
    // Flushing at once makes a full disk or closed output show here, while the exit code can still
    // tell of it, and not at exit when nobody checks.
    if (!std::cout.write(text.data(), static_cast<std::streamsize>(text.size())).flush()) {
        const std::string failed = Tr("не удалось вывести список шрифтов");
        std::cerr << "velior-cli fonts: " << failed << "\n";
        return report.End(kEndOutputFailed, failed);
    }
    return report.End(kEndDone, "");
}

const CommandRegistration kFonts({"fonts", N_("показать установленные шрифты для текста логотипа"), RunFonts, 70});

}  // namespace
}  // namespace velior::cli
