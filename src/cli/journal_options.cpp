#include "cli/journal_options.h"

namespace velior::cli {

void AddJournalOptions(Options& options)
{
    options.AddValue("journal", "FILE",
                     "записать журнал обмена в FILE (вместо папки журналов; без строки в history.csv)");
    options.AddFlag("no-journal", "не вести журнал обмена");
}

JournalChoice ReadJournalChoice(const Options& options)
{
    const std::optional<std::string> file = options.Value("journal");
    const bool none = options.Flag("no-journal");
    if (file && none) throw UsageError("--journal и --no-journal нельзя указывать вместе");
    if (none) return {JournalChoice::Where::NONE, {}};
    if (file) {
        if (file->empty()) throw UsageError("пустое значение --journal");
        return {JournalChoice::Where::FILE, *file};
    }
    return {};
}

}  // namespace velior::cli
