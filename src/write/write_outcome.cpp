#include "write/write_outcome.h"

#include <string_view>

#include "res/strings.h"

namespace velior {
namespace {

// The text with %1 and %2 filled in at once, so that nothing the first brings in is taken for the second.
std::string Fill(std::string_view text, std::size_t first, std::size_t second)
{
    std::string filled;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '%' && at + 1 < text.size() && (text[at + 1] == '1' || text[at + 1] == '2')) {
            filled += std::to_string(text[at + 1] == '1' ? first : second);
            ++at;
        } else {
            filled += text[at];
        }
    }
    return filled;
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

std::string WhatToCheck(WriteOutcome outcome, std::size_t answered, SettingNames names)
{
    switch (outcome) {
        case WriteOutcome::TIMED_OUT:
        case WriteOutcome::UNANSWERED:
        case WriteOutcome::LINK_LOST:
            break;
        default:
            return {};
    }
    // Not one answer: most often the wrong number or speed, or no cable at all. Answers that stopped
    // part of the way: the settings were right, the line was not.
    if (answered > 0) return strings::kCheckCable;
    return names == SettingNames::DIALOG ? strings::kCheckSettingsInDialog : strings::kCheckSettingsOptions;
}

const char* OutcomeName(WriteOutcome outcome)
{
    switch (outcome) {
        case WriteOutcome::SUCCEEDED:
            return "SUCCEEDED";
        case WriteOutcome::UNANSWERED:
            return "UNANSWERED";
        case WriteOutcome::LINK_LOST:
            return "LINK_LOST";
        case WriteOutcome::TIMED_OUT:
            return "TIMED_OUT";
        case WriteOutcome::NOT_OPENED:
            return "NOT_OPENED";
        case WriteOutcome::STOPPED:
            return "STOPPED";
    }
    return "UNKNOWN";
}

WriteOutcome OutcomeOf(const WriteResult& result)
{
    // A register that has not seen the end of the write matters more than the commands it missed.
    if (!result.endSequenceSent) return WriteOutcome::LINK_LOST;
    return result.answered == result.total ? WriteOutcome::SUCCEEDED : WriteOutcome::UNANSWERED;
}

std::string OutcomeText(const WriteResult& result)
{
    switch (OutcomeOf(result)) {
        case WriteOutcome::SUCCEEDED:
            return strings::kWriteSucceeded;
        case WriteOutcome::UNANSWERED:
            return Fill(strings::kWriteIncomplete, result.total - result.answered, result.total);
        default:
            return strings::kWriteLinkLost;
    }
}

std::string InterruptedText(std::size_t answered, std::size_t total)
{
    return Fill(strings::kWriteInterrupted, answered, total);
}

}  // namespace velior
