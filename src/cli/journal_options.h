#pragma once
// --journal FILE and --no-journal of send, write and find: where the journal of the write or the
// search goes (by default the user's journal folder, with its history line).

#include "cli/options.h"
#include "write/journal.h"

namespace velior::cli {

void AddJournalOptions(Options& options);
JournalChoice ReadJournalChoice(const Options& options);  // throws UsageError

}  // namespace velior::cli
