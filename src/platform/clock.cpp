#include "platform/clock.h"

#include <thread>

namespace velior {
namespace {

class SteadyClock final : public Clock {
public:
    TimePoint Now() const override { return std::chrono::steady_clock::now(); }
    void SleepFor(Duration duration) override { std::this_thread::sleep_for(duration); }
};

}  // namespace

Clock& Clock::Steady()
{
    static SteadyClock clock;
    return clock;
}

}  // namespace velior
