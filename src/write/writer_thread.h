#pragma once
// CWriterThread: carries one write of a command list into the register on a thread of its own.
// Per command (one pass): the wake-up its WakeUp asks for, 200 ms after it, 100 ms before the
// command, the command itself when the wake-up was answered; an answered command is reported as a
// step; the command is dropped in every case (no retry). At the end of the list: the end sequence,
// the link's timer and port released, and the completion reported with whether the end sequence
// left the line. A request that cannot be written (the line lost) ends the write at once: the
// timer and port released, the completion reported with lineLost and no end sequence.
//
// The writer holds its own copy of the list and uses the caller's link alone from Start() until it
// has ended; it never waits for its caller. Reports arrive on the writer's thread; after each pass
// the one it reports to may end the write (the write session's answer time-out).

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "link/cash_register.h"
#include "platform/clock.h"
#include "register/ecr_model.h"
#include "register/ecr_number.h"
#include "write/write_outcome.h"

namespace velior {

inline constexpr std::chrono::milliseconds kWakeUpPause{200};   // after a wake-up
inline constexpr std::chrono::milliseconds kCommandPause{100};  // before every command

// Where a writer's reports go (the write session). Called on the writer's thread: implementations
// record them and return at once.
class WriterProgress {
public:
    virtual ~WriterProgress() = default;
    virtual void OnStep() = 0;  // one command sent and answered
    // A pass is over; false ends the write here, as RequestStop does. Asked before the next pass,
    // so that a write can be ended at a pass's end on the writer's own clock.
    virtual bool OnPassEnded() { return true; }
    // The list is worked through (end sequence sent or lost, as result says) or the line was lost;
    // timer and port released.
    virtual void OnCompleted(const WriteResult& result) = 0;
};

// The once-per-run wake-up flag: set by the first wake-up of a WakeUp::ONCE_PER_RUN write, answered or not,
// and never cleared, so later writes of the same run send no wake-up at all.
class WakeUpFlag {
public:
    bool IsSet() const { return done.load(); }
    void Set() { done.store(true); }
    static WakeUpFlag& Process();  // the one flag of this process

private:
    std::atomic<bool> done{false};
};

class CWriterThread {
public:
    struct Job {
        std::vector<std::string> commands;  // ASCII command texts, front first
        EcrNumber ecr;
        WakeUp wakeUp = WakeUp::EVERY_COMMAND;
    };

    CWriterThread(Job job, CCashRegister& link, WriterProgress& progress, Clock& clock = Clock::Steady(),
                  WakeUpFlag& wakeUpFlag = WakeUpFlag::Process());
    CWriterThread(const CWriterThread&) = delete;
    CWriterThread& operator=(const CWriterThread&) = delete;
    ~CWriterThread();  // stops a running writer and waits for it (at most one pass)

    void Start();
    // The pass under way runs to its end, then the writer ends without further commands, without
    // the end sequence and without the completion report; the timer and the port are released.
    void RequestStop();
    void Join();

private:
    void Run();
    bool OnIdle();  // one pass; false at the end of the write
    void EndOfWrite();
    bool LineLost();  // ends the write; false
    void ReleaseLink();

    std::vector<std::string> commands;
    std::size_t next = 0;
    std::size_t total;
    std::size_t answered = 0;
    std::size_t refused = 0;
    EcrNumber ecr;
    WakeUp wakeUp;
    CCashRegister& link;
    WriterProgress& progress;
    Clock& clock;
    WakeUpFlag& wakeUpFlag;
    std::atomic<bool> stopRequested{false};
    std::thread thread;
};

}  // namespace velior
