#include <windows.h>

#include <atomic>

#include "platform/stop_requests.h"

namespace velior {
namespace {

// Windows ends the process about 5 s after the console is closed, whatever the handler does; the
// job gets most of that to end in order.
constexpr DWORD kCloseGraceMs = 4500;

std::atomic<bool> requested{false};
// Set while no job takes requests, so that a console being closed waits only for a job under way.
HANDLE jobEnded = nullptr;

// Runs on a thread the system starts for each console event.
BOOL WINAPI OnConsoleControl(DWORD event)
{
    requested = true;
    // Ctrl+C and Ctrl+Break end nothing by themselves. Closing the console, logging off or shutting
    // down ends the process once this returns: first the job finishes its pass and releases the port.
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) WaitForSingleObject(jobEnded, kCloseGraceMs);
    return TRUE;
}

}  // namespace

StopRequests::StopRequests()
{
    // Kept for the process's life: a handler may still be waiting on it after the job ended.
    if (jobEnded == nullptr) jobEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ResetEvent(jobEnded);
    requested = false;
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

StopRequests::~StopRequests()
{
    SetConsoleCtrlHandler(OnConsoleControl, FALSE);
    SetEvent(jobEnded);
    requested = false;
}

bool StopRequests::Arrived()
{
    return requested.exchange(false);
}

NewThreadsLeaveStopRequests::NewThreadsLeaveStopRequests() = default;
NewThreadsLeaveStopRequests::~NewThreadsLeaveStopRequests() = default;

}  // namespace velior
