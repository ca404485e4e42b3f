#pragma once
// The terminal's request to stop a long job (Ctrl+C; SIGINT or SIGTERM on Linux; Ctrl+Break or
// closing the console on Windows, where the system then waits a few seconds for the job), taken as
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

}  // namespace velior
