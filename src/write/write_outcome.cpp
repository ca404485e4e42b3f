#include "write/write_outcome.h"

#include <initializer_list>
#include <string_view>

#include "lang/fill.h"
#include "res/strings.h"

namespace velior {
namespace {

// A write that ended part of the way: what the register now holds, when it took anything.
std::string WithPartOfLogo(std::string text, std::size_t answered)
{
    if (answered > 0) text.append(" ").append(Tr(strings::kPartOfLogoLeft));
    return text;
}

std::string UnansweredText(const WriteResult& result)
{
    const std::size_t unanswered = result.total - result.answered - result.refused;
    if (result.refused == 0) return Fill(TrN(strings::kWriteIncomplete, result.total), {unanswered, result.total});
    if (unanswered == 0) return Fill(TrN(strings::kWriteRefused, result.total), {result.refused, result.total});
    return Fill(TrN(strings::kWriteUnansweredAndRefused, result.total), {unanswered, result.refused, result.total});
}

}  // namespace

OutcomeShown ShownAs(WriteOutcome outcome)
{
    switch (outcome) {
        case WriteOutcome::SUCCEEDED:
            return {Severity::INFORMATION, false, false, kExitOk};
        case WriteOutcome::UNANSWERED:
        case WriteOutcome::LINK_LOST:
            return {Severity::WARNING, false, true, kExitIncomplete};
        case WriteOutcome::TIMED_OUT:
            return {Severity::CRITICAL, false, true, kExitIncomplete};
        case WriteOutcome::NOT_OPENED:
            return {Severity::CRITICAL, false, true, kExitPort};
        case WriteOutcome::STOPPED:
            // Told as velior-cli tells it: the register holds part of a logo and no end sequence.
            return {Severity::WARNING, true, false, kExitInterrupted};
    }
    return {Severity::CRITICAL, false, true, kExitIncomplete};
}

const char* OutcomeKey(WriteOutcome outcome)
{
    switch (outcome) {
        case WriteOutcome::SUCCEEDED:
            return "succeeded";
        case WriteOutcome::UNANSWERED:
            return "incomplete";
        case WriteOutcome::LINK_LOST:
            return "line_lost";
        case WriteOutcome::TIMED_OUT:
            return "timed_out";
        case WriteOutcome::NOT_OPENED:
            return "not_opened";
        case WriteOutcome::STOPPED:
            return "stopped";
    }
    return "incomplete";
}

std::string WhatToCheck(WriteOutcome outcome, std::size_t answered, SettingNames names)
{
    switch (outcome) {
        case WriteOutcome::TIMED_OUT:
        case WriteOutcome::UNANSWERED:
            break;
        case WriteOutcome::LINK_LOST:
            return Tr(strings::kCheckLineLost);
        default:
            return {};
    }
    // Not one answer: most often the wrong number or speed, or no cable at all. Answers that stopped
    // part of the way: the settings were right, the line was not.
    if (answered > 0) return Tr(strings::kCheckCable);
    return names == SettingNames::DIALOG ? Tr(strings::kCheckSettingsInDialog) : Tr(strings::kCheckSettingsOptions);
}

WriteOutcome OutcomeOf(const WriteResult& result)
{
    // A register that has not seen the end of the write matters more than the commands it missed.
    if (result.lineLost || !result.endSequenceSent) return WriteOutcome::LINK_LOST;
    return result.answered == result.total ? WriteOutcome::SUCCEEDED : WriteOutcome::UNANSWERED;
}

std::string OutcomeText(const WriteResult& result)
{
    switch (OutcomeOf(result)) {
        case WriteOutcome::SUCCEEDED:
            return Tr(strings::kWriteSucceeded);
        case WriteOutcome::UNANSWERED:
            return WithPartOfLogo(UnansweredText(result), result.answered);
        default:
            return WithPartOfLogo(std::string(Tr(strings::kWriteLinkLost)) + " " +
                                      Fill(TrN(strings::kWrittenCount, result.total), {result.answered, result.total}),
                                  result.answered);
    }
}

std::string TimedOutText(std::size_t answered, std::size_t total)
{
    return WithPartOfLogo(std::string(Tr(strings::kWriteTimedOut)) + " " + Fill(TrN(strings::kWrittenCount, total), {answered, total}),
                          answered);
}

std::string InterruptedText(std::size_t answered, std::size_t total)
{
    return WithPartOfLogo(Fill(TrN(strings::kWriteInterrupted, total), {answered, total}), answered);
}

}  // namespace velior
