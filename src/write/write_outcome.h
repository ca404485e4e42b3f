#pragma once
// How a write ended and the words the user gets for it: one place for every front end.
// A write is a success only when every command was answered and the end sequence reached the
// register; the texts are UTF-8, with their numbers filled in.

#include <cstddef>
#include <string>

namespace velior {

// What the writer reports once it has worked through its list.
struct WriteResult {
    std::size_t answered = 0;
    std::size_t total = 0;
    bool endSequenceSent = false;  // the end sequence was written and left the line

    bool operator==(const WriteResult&) const = default;
};

enum class WriteOutcome {
    SUCCEEDED,   // every command answered, the end sequence sent
    UNANSWERED,  // commands went unanswered; the end sequence was sent
    LINK_LOST,   // the end sequence never reached the register: it has not seen the end of the write
    // The write session's own ends, before the writer worked through its list:
    TIMED_OUT,   // no command answered for the answer time-out; the write was stopped
    NOT_OPENED,  // the port could not be opened (or the write not begun): nothing was sent
    STOPPED,     // stopped by the front end; no end sequence was sent
};

// One of the first three.
WriteOutcome OutcomeOf(const WriteResult& result);
std::string OutcomeText(const WriteResult& result);

// A write the user stopped before the end of its list (no end sequence was sent).
std::string InterruptedText(std::size_t answered, std::size_t total);

}  // namespace velior
