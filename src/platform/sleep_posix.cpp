/*
 * Blocks the calling thread by way of the standard library's sleep.
 */
#include <thread>

#include "platform/sleep.h"

namespace velior {

void SleepAtLeast(std::chrono::steady_clock::duration duration)
{
    // A zero or negative duration does not wait.
    std::this_thread::sleep_for(duration);
}

}  // namespace velior
