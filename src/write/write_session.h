#pragma once
// WriteSession: one write of a command list into the register, the same for every front end (the
// Qt window, the Win32 window, velior-cli). It opens the port (or says in Russian why it cannot),
// runs a CWriterThread, stops the write when no command has been answered for the answer time-out,
// releases the port and the exchange's timer however the write ends, and reports each answered
// command and, once, the outcome with the user's words for it.
//
// Threads: Start and Stop are called by the front end's thread. Reports arrive on the session's own
// threads; implementations hand them on to their event loop (a posted event or message, a queue)
// and return at once, and never call Stop from within a report.

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "link/cash_register.h"
#include "platform/clock.h"
#include "write/write_outcome.h"
#include "write/writer_thread.h"

namespace velior {

// Without an answered command for this long the register counts as silent and the write stops.
inline constexpr std::chrono::milliseconds kAnswerTimeout{3000};
// The line speeds the register takes, in bits per second; the first is the default.
inline constexpr std::array<std::uint32_t, 8> kLineSpeeds{4800, 9600, 14400, 19200, 38400, 57600, 115200, 128000};
inline constexpr char kDefaultEcrNumber[] = "01";

struct WriteRequest {
    std::vector<std::string> commands;  // ASCII command texts, front first
    std::string port;                   // COM1 to COM99 or a device path
    std::uint32_t speed = kLineSpeeds[0];
    std::string ecrNumber = kDefaultEcrNumber;  // two digits, 00 to 99
    int wakeUpMode = 0;                         // as CWriterThread takes it
};

struct SessionOutcome {
    WriteOutcome outcome = WriteOutcome::NOT_OPENED;
    std::size_t answered = 0;  // commands answered
    std::size_t total = 0;     // commands in the list
    std::string text;          // the user's words, UTF-8
};

// Where a session's reports go.
class WriteSessionEvents {
public:
    virtual ~WriteSessionEvents() = default;
    virtual void OnStep(std::size_t answered, std::size_t total) = 0;  // one more command answered
    // The write is over: the writer has ended, the port and the timer are released. Once per write.
    virtual void OnEnded(const SessionOutcome& outcome) = 0;
};

class WriteSession final : private WriterProgress {
public:
    // What the session stands on; tests replace the parts they control. Each must outlive the session.
    struct Services {
        Clock* clock = &Clock::Steady();  // the writer's pacing and the exchange's deadline
        WakeUpFlag* wakeUpFlag = &WakeUpFlag::Process();
        std::chrono::milliseconds answerTimeout = kAnswerTimeout;
    };

    explicit WriteSession(WriteSessionEvents& events, Services services);
    explicit WriteSession(WriteSessionEvents& events) : WriteSession(events, Services{}) {}
    WriteSession(const WriteSession&) = delete;
    WriteSession& operator=(const WriteSession&) = delete;
    ~WriteSession() override;  // stops a write under way and waits for it

    // Opens the port and starts the write. nullopt when it is under way (reports follow); otherwise
    // the NOT_OPENED outcome, with the port and the reason in its text, and no report follows.
    // Only when no write of this session is under way.
    std::optional<SessionOutcome> Start(WriteRequest request);
    // Stops a write under way: the pass under way runs to its end (at most two exchanges and the
    // pauses), no end sequence is sent, and the STOPPED outcome is reported before Stop returns.
    // Nothing happens when no write is under way.
    void Stop();

private:
    void OnStep() override;
    void OnCompleted(const WriteResult& result) override;
    void Supervise();
    SessionOutcome Outcome(bool timedOut) const;  // with mutex held

    WriteSessionEvents& events;
    Services services;
    // The writer uses the link and reports to this session until it has ended.
    CCashRegister link;
    std::unique_ptr<CWriterThread> writer;
    std::thread supervisor;  // watches the time-out and reports the end

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::size_t answered = 0;
    std::size_t total = 0;
    std::optional<WriteResult> completed;  // once the writer has worked through its list
    bool stopRequested = false;
};

}  // namespace velior
