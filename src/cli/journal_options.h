#pragma once
// --journal FILE and --no-journal of send, write and find: where the journal of the write or the
// search goes (by default the user's journal folder, with a write's history line).

#include "cli/options.h"
#include "write/journal.h"

namespace velior::cli {

// Whether the command's default journal comes with a line in history.csv (a write's does).
enum class History { WRITES_LINE, NONE };
void AddJournalOptions(Options& options, History history = History::WRITES_LINE);
JournalChoice ReadJournalChoice(const Options& options);  // throws UsageError

}  // namespace velior::cli
