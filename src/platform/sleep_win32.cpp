#include <windows.h>
// timeapi.h needs windows.h before it.
#include <timeapi.h>

#include "platform/sleep.h"

namespace velior {

void SleepAtLeast(std::chrono::steady_clock::duration duration)
{
    if (duration <= duration.zero()) return;
    // Whole milliseconds, rounded up. Sleep itself: the threads library's sleep adds most of a
    // millisecond to each pause of its own.
    const auto millis = std::chrono::ceil<std::chrono::milliseconds>(duration).count();
    // The finer timer only while sleeping, since it costs the whole system power.
    timeBeginPeriod(1);
    Sleep(static_cast<DWORD>(millis));
    timeEndPeriod(1);
}

}  // namespace velior
