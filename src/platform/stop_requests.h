#pragma once
// The terminal's request to stop a long job (Ctrl+C; SIGINT, SIGTERM or SIGHUP on Linux; Ctrl+Break,
// closing the console, logging off or shutting down on Windows, where the system then waits a few
// seconds for the job), taken as
// a request while the object lives instead of ending the process on the spot, so that the job can
// end in order (a write finishes the pass under way and releases the port). Make it before
// starting any thread, so that the threads leave the requests to it. One at a time per process.

namespace velior {

class StopRequests {
public:
    StopRequests();
    ~StopRequests();  // requests that came after the last look are dropped
    StopRequests(const StopRequests&) = delete;
    StopRequests& operator=(const StopRequests&) = delete;

    // True when a request has come since the last look; never waits.
    bool Arrived();
};

// While it lives, every thread the calling thread starts leaves stop requests to the thread that
// takes them (StopRequests), for good: for work that starts threads it does not own, such as the
// Qt image readers' pooled threads, which outlive the decoding and would otherwise be ended by a
// Ctrl+C meant for a write that comes later. A request that arrives meanwhile takes effect when the
// object goes, as it would have without it. Nothing to do on Windows, where console events come on
// a thread of their own.
class NewThreadsLeaveStopRequests {
public:
    NewThreadsLeaveStopRequests();
    ~NewThreadsLeaveStopRequests();
    NewThreadsLeaveStopRequests(const NewThreadsLeaveStopRequests&) = delete;
    NewThreadsLeaveStopRequests& operator=(const NewThreadsLeaveStopRequests&) = delete;

private:
    unsigned long long previousMask[16] = {};  // the calling thread's signal mask before (Linux)
};

}  // namespace velior
