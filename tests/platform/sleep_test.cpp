// Sleeping never ends early, whole milliseconds or not (the writer's pauses are minimums the
// register relies on), and nothing or less than nothing does not wait.

#include "platform/sleep.h"

#include <gtest/gtest.h>

#include <chrono>

namespace velior {
namespace {

using namespace std::chrono_literals;

TEST(Sleep, LastsAtLeastTheTimeAsked)
{
    for (const std::chrono::microseconds asked : {3000us, 1500us, 200us}) {
        SCOPED_TRACE(asked.count());
        const auto start = std::chrono::steady_clock::now();
        SleepAtLeast(asked);
        EXPECT_GE(std::chrono::steady_clock::now() - start, asked);
    }
}

TEST(Sleep, NothingToWaitForReturnsAtOnce)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 100; ++i) {
        SleepAtLeast(0ms);
        SleepAtLeast(-5ms);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);  // a hundred real sleeps would take longer
}

}  // namespace
}  // namespace velior
