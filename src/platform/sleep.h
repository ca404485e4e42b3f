#pragma once
// Sleeping for a given time, at least that long and not much longer: the writer's pauses between
// commands add up over a whole logo. Windows sleeps in ticks of the system timer, 15.6 ms unless a
// program asks for finer ones, which would stretch a 100 ms pause to 109 ms.

#include <chrono>

namespace velior {

void SleepAtLeast(std::chrono::steady_clock::duration duration);

}  // namespace velior
