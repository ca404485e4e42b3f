#pragma once
// How a write ended, the words the user gets for it and how every front end shows it (the message's
// severity, whether the write dialog closes, velior-cli's exit code): one place for all of them.
// A write is a success only when every command was answered and the end sequence reached the
// register; the texts are UTF-8, with their numbers filled in.

#include <cstddef>
#include <string>

namespace velior {

// What the writer reports once it has worked through its list, or once the line was lost.
struct WriteResult {
    std::size_t answered = 0;
    std::size_t total = 0;
    bool endSequenceSent = false;  // the end sequence was written and left the line
    std::size_t refused = 0;       // commands the register refused (a lone NAK); not among answered
    bool lineLost = false;         // a request could not be written: the writer ended there

    bool operator==(const WriteResult&) const = default;
};

enum class WriteOutcome {
    SUCCEEDED,   // every command answered, the end sequence sent
    UNANSWERED,  // commands went unanswered; the end sequence was sent
    LINK_LOST,   // the line was lost (a request could not be written) or the end sequence never left it
    // The write session's own ends, before the writer worked through its list:
    TIMED_OUT,   // no command answered for the answer time-out; the write was stopped
    NOT_OPENED,  // the port could not be opened (or the write not begun): nothing was sent
    STOPPED,     // stopped by the front end; no end sequence was sent
};

// velior-cli's exit codes for the outcomes of a write.
inline constexpr int kExitOk = 0;             // every command answered (or the job done)
inline constexpr int kExitIncomplete = 1;     // the write ended incomplete or timed out
inline constexpr int kExitPort = 3;           // the port could not be opened
inline constexpr int kExitInterrupted = 130;  // stopped by Ctrl+C (SIGINT) or SIGTERM: what shells report for Ctrl+C

// The icon of a message box: information, warning, error.
enum class Severity { INFORMATION, WARNING, CRITICAL };

struct OutcomeShown {
    Severity severity;
    bool closesDialog;  // the write dialog closes once the message is seen
    bool offersRetry;   // the write button is enabled again: another try without leaving the dialog
    int exitCode;       // velior-cli's

    bool operator==(const OutcomeShown&) const = default;
};

// How an outcome is shown to the user. Only the stop (which comes from closing) ends the write
// dialog; a write that failed or ended incomplete leaves it open, ready for another try (another
// port, number or speed) without the Z-report question again.
OutcomeShown ShownAs(WriteOutcome outcome);

// The outcome's stable English key for scripts (velior-cli --json's "outcome"), the journal and
// history.csv: succeeded, incomplete, line_lost, timed_out, not_opened, stopped. Never translated,
// never changed once published.
const char* OutcomeKey(WriteOutcome outcome);

// Who names the settings the user is told to check: the write dialog or velior-cli's options.
enum class SettingNames { DIALOG, OPTIONS };

// What to check after a write that timed out, lost its line or ended incomplete, having had
// `answered` commands answered; empty for the other outcomes (a port that cannot be opened has its
// own reason). Never a repetition of the outcome's text.
std::string WhatToCheck(WriteOutcome outcome, std::size_t answered, SettingNames names);

// One of the first three.
WriteOutcome OutcomeOf(const WriteResult& result);
// The texts of a write's ends. Each write that ended part of the way, with commands answered, adds
// that the register holds part of a logo and that it should be written again (kPartOfLogoLeft).
std::string OutcomeText(const WriteResult& result);
// The answer time-out ended the write, `answered` of `total` commands answered.
std::string TimedOutText(std::size_t answered, std::size_t total);
// A write stopped before the end of its list (by the user or the system; no end sequence was sent).
std::string InterruptedText(std::size_t answered, std::size_t total);

}  // namespace velior
