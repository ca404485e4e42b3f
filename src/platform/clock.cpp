/*
 * Implements the real clock on std::chrono::steady_clock, which system time changes do not move;
 * callers share one instance.
 */
#include "platform/clock.h"

#include "platform/sleep.h"

namespace velior {
namespace {

class SteadyClock final : public Clock {
public:
    TimePoint Now() const override { return std::chrono::steady_clock::now(); }
    void SleepFor(Duration duration) override { SleepAtLeast(duration); }
};

}  // namespace

Clock& Clock::Steady()
{
    static SteadyClock clock;
    return clock;
}

}  // namespace velior
