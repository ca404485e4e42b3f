#include "cli/journal_options.h"

#include "cli/machine_defaults.h"
#include "lang/translate.h"
#include "settings/remembered_choices.h"

namespace velior::cli {

void AddJournalOptions(Options& options, History history)
{
    // Only a write has a line in history.csv, and --journal FILE leaves it out; a search never has one.
    options.AddValue("journal", "FILE",
                     history == History::WRITES_LINE
                         ? Tr("записать журнал обмена в FILE (вместо папки журналов; без строки в history.csv)")
                         : Tr("записать журнал обмена в FILE (вместо папки журналов)"));
    options.AddFlag("no-journal", Tr("не вести журнал обмена"));
}

JournalChoice ReadJournalChoice(const Options& options)
{
    const std::optional<std::string> file = options.Value("journal");
    const bool none = options.Flag("no-journal");
    if (file && none) throw UsageError(Tr("--journal и --no-journal нельзя указывать вместе"));
    if (none) return {JournalChoice::Where::NONE, {}, {}};
    if (file) {
        if (file->empty()) throw UsageError(Tr("пустое значение --journal"));
        return {JournalChoice::Where::FILE, *file, {}};
    }
    return {JournalChoice::Where::STATE_FOLDER, {}, LoadJournalFolder(MachineDefaults())};
}

}  // namespace velior::cli
