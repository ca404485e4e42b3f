#pragma once
// A whole write from the terminal, shared by `send` and `write`: the Z-report question, the write
// session with its progress bar and Ctrl+C, and the outcome as text and exit code.

#include <optional>

#include "cli/line_options.h"
#include "write/write_offer.h"

namespace velior::cli {

class RunReport;

// Runs the write and returns the exit code (ShownAs); 1 when the question was answered "no"
// ("Запись отменена.", nothing sent), 2 when it could not be asked. Ctrl+C or SIGTERM stops the
// write after the pass under way, without the end sequence. The question is asked whenever
// standard input is a terminal, --json or not: --json changes standard output only. The report gets
// the line, the counts as they come and the outcome.
int RunWriteSession(WriteOffer offer, const LineOptions& options, RunReport& report);

// --if-changed: when history.csv of the journal folder shows that this register's last write
// succeeded with this same list, the run ends here: "unchanged", exit 0, said on stderr. Returns the
// exit code then, nullopt when the list is to be written.
std::optional<int> EndIfUnchanged(const WriteOffer& offer, const LineOptions& options, RunReport& report);

}  // namespace velior::cli
