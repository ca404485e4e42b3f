/*
 * Collects the outcome of one run and decides which stream gets what. With json set, stdout is
 * kept for event lines and text for people moves to stderr. End only records, a later call
 * replacing an earlier one; Finish writes the result line and so belongs last.
 */
#include "cli/run_report.h"

#include <iostream>

#include "lang/translate.h"
#include "platform/stop_requests.h"

namespace velior::cli {

std::ostream& RunReport::Out() const
{
    return json ? std::cerr : std::cout;
}

int RunReport::End(const CliEnding& ending, std::string message)
{
    return End(ending.key, ending.exitCode, std::move(message));
}

int RunReport::End(const char* key, int exitCode, std::string message)
{
    result.outcome = key;
    result.exit = exitCode;
    result.message = std::move(message);
    return exitCode;
}

void RunReport::Progress(std::size_t answered, std::size_t total)
{
    if (json) WriteProgressEvent(std::cout, answered, total);
}

void RunReport::Progress(const SearchProgress& progress)
{
    if (json) WriteSearchProgressEvent(std::cout, progress);
}

int RunReport::Finish(int exitCode)
{
    // The exit code is the process's, whatever the command recorded: the two never differ.
    result.exit = exitCode;
    if (json) WriteResultEvent(std::cout, result);
    return exitCode;
}

}  // namespace velior::cli

namespace velior::cli {

bool RunReport::StopArrived()
{
    // Without a StopRequests object no stop is ever reported.
    return stop != nullptr && stop->Arrived();
}

int RunReport::EndStopped()
{
    const char* stopped = Tr("Прервано.");
    std::cerr << stopped << "\n";
    // The same words go to stderr and into the result.
    return End(kEndStopped, stopped);
}

}  // namespace velior::cli
