#pragma once
// WriteSession: one write of a command list into the register, the same for every front end (the
// Qt window, the Win32 window, velior-cli). It opens the port (or says in Russian why it cannot),
// runs a CWriterThread, stops the write when no command has been answered for the answer time-out,
// releases the port and the exchange's timer however the write ends, and keeps the news a front end
// shows: the commands answered so far and, once the write is over, its outcome with the user's
// words for it.
//
// Threads: Start, Stop, TakeNews and WaitForNews are called by the front end's thread. Whenever the
// news changes, the session calls onChanged on one of its own threads; a window posts itself a
// wake-up there (an event, a message) and returns at once, and reads TakeNews when woken. A front
// end without an event loop waits in WaitForNews instead.
//
// Time: the writer's pacing, the exchange's deadline and the answer time-out all run on the
// session's Clock; the time-out is looked at after each pass of the writer.
//
// Journal: every write keeps one (write/journal.h), from before the port is opened to the outcome,
// which says where it went or why there is none.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "link/cash_register.h"
#include "platform/clock.h"
#include "write/journal.h"
#include "write/journal_format.h"
#include "write/line_settings.h"
#include "write/write_offer.h"
#include "write/write_outcome.h"
#include "write/writer_thread.h"

namespace velior {

// Without an answered command for this long the register counts as silent and the write stops.
inline constexpr std::chrono::milliseconds kAnswerTimeout{3000};

struct WriteRequest {
    WriteOffer write;
    LineSettings line;
    JournalChoice journal;
};

struct SessionOutcome {
    WriteOutcome outcome = WriteOutcome::NOT_OPENED;
    std::size_t answered = 0;  // commands answered
    std::size_t total = 0;     // commands in the list
    std::string text;          // the user's words, UTF-8
    JournalState journal;      // where the write's journal went; not part of text
    std::string openHint;      // a port that could not be opened: what to do about it (OpenFailureHint)
};

// What to check after the write, as the front end names the settings: the outcome's own
// (WhatToCheck of write_outcome.h) or the open failure's; empty when there is nothing. Never in text.
std::string WhatToCheck(const SessionOutcome& ended, SettingNames names);

// The outcome as a write dialog's message box says it: its text, then on a line of its own what to
// check (WhatToCheck) when there is something, then the journal's line (JournalLine).
std::string DialogMessage(const SessionOutcome& ended);

// What a front end shows of a session.
struct SessionNews {
    std::size_t answered = 0;
    std::size_t total = 0;
    // The write is over (the writer has ended, the port and the timer are released): set by the
    // first TakeNews after the end only, so that a front end woken twice shows it once.
    std::optional<SessionOutcome> outcome;
};

// How the session opens its port: by name in the program, onto a fake line in tests. The
// CSerialPortEx::Open result.
using PortOpener = std::function<int(CSerialPortEx& port, const std::string& name, std::uint32_t speed)>;
int OpenPortByName(CSerialPortEx& port, const std::string& name, std::uint32_t speed);

class WriteSession final : private WriterProgress {
public:
    // What the session stands on; tests replace the parts they control. Each must outlive the session.
    struct Services {
        Clock* clock = &Clock::Steady();  // pacing, the exchange's deadline, the answer time-out
        WakeUpFlag* wakeUpFlag = &WakeUpFlag::Process();
        std::chrono::milliseconds answerTimeout = kAnswerTimeout;
        PortOpener openPort = OpenPortByName;
    };

    explicit WriteSession(Services services, std::function<void()> onChanged = {});
    WriteSession();  // the program's services, no wake-ups
    WriteSession(const WriteSession&) = delete;
    WriteSession& operator=(const WriteSession&) = delete;
    ~WriteSession() override;  // stops a write under way and waits for it

    // Opens the port and starts the write. nullopt when it is under way (news follows); otherwise
    // the NOT_OPENED outcome, with the port and the reason in its text, and no news follows.
    // stopAsked, when given, is asked once before the port is opened: a stop that came before the
    // write began gives the STOPPED outcome at once, nothing sent, its journal and history line
    // written. Only when no write of this session is under way.
    std::optional<SessionOutcome> Start(WriteRequest request, const std::function<bool()>& stopAsked = {});
    // Stops a write under way: the pass under way runs to its end (at most two exchanges and the
    // pauses), no end sequence is sent, and the STOPPED outcome is in the news before Stop returns.
    // Nothing happens when no write is under way.
    void Stop();

    SessionNews TakeNews();
    // Returns once the answered count differs from answeredSeen or an outcome waits to be taken, or
    // after atMost.
    void WaitForNews(std::size_t answeredSeen, std::chrono::milliseconds atMost);

private:
    void OnStep() override;
    bool OnPassEnded() override;
    void OnCompleted(const WriteResult& result) override;
    void Supervise();
    bool AnswerOverdue() const;           // with mutex held
    SessionOutcome EndOutcome() const;    // with mutex held
    void Changed();                       // without mutex held
    // Ends the journal with the outcome and says where it went; without mutex held.
    JournalState FinishJournal(const SessionOutcome& ended);
    SessionOutcome NotBegun(WriteOutcome ending, std::string text, std::string hint = {});

    Services services;
    std::function<void()> onChanged;
    // The journal of the last write: the link's observer while it runs.
    std::unique_ptr<CJournal> journal;
    WriteStart journalStart;
    // The writer uses the link and reports to this session until it has ended.
    CCashRegister link;
    std::unique_ptr<CWriterThread> writer;
    std::thread supervisor;  // ends the writer and records the outcome

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::size_t answered = 0;
    std::size_t total = 0;
    Clock::TimePoint lastAnswer;  // or the start, before the first answer
    bool timedOut = false;
    std::optional<WriteResult> completed;  // once the writer has worked through its list
    bool stopRequested = false;
    std::optional<SessionOutcome> outcome;  // once the write is over
    bool outcomeTaken = false;
};

}  // namespace velior
