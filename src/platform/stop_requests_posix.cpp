#include <pthread.h>
#include <signal.h>

#include "platform/stop_requests.h"

namespace velior {
namespace {

// The signals blocked in this thread (and in every thread it starts) and taken by sigtimedwait.
sigset_t StopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);  // the terminal closed, the session ended
    return signals;
}

sigset_t previousMask;

bool TakePending()
{
    const sigset_t signals = StopSignals();
    const timespec noWait{};
    return sigtimedwait(&signals, nullptr, &noWait) > 0;
}

}  // namespace

StopRequests::StopRequests()
{
    const sigset_t signals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, &previousMask);
}

StopRequests::~StopRequests()
{
    while (TakePending()) {
    }
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
}

bool StopRequests::Arrived()
{
    return TakePending();
}

NewThreadsLeaveStopRequests::NewThreadsLeaveStopRequests()
{
    static_assert(sizeof previousMask >= sizeof(sigset_t));
    // A thread starts with its starter's mask: blocked here, blocked in every thread started meanwhile.
    const sigset_t signals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, reinterpret_cast<sigset_t*>(previousMask));
}

NewThreadsLeaveStopRequests::~NewThreadsLeaveStopRequests()
{
    pthread_sigmask(SIG_SETMASK, reinterpret_cast<const sigset_t*>(previousMask), nullptr);
}

}  // namespace velior
