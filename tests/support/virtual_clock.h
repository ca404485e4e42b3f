#pragma once
// A clock whose time moves only when told: by SleepFor, by Advance, or by a fake line's waits.
// Time starts at an arbitrary fixed point. Safe to use from several threads.

#include <atomic>

#include "platform/clock.h"

namespace velior::test {

class VirtualClock final : public Clock {
public:
    TimePoint Now() const override { return TimePoint(Duration(ticks.load())); }
    void SleepFor(Duration duration) override { Advance(duration); }

    void Advance(Duration duration);
    void AdvanceTo(TimePoint when);  // no step back when that time has passed already
    // Time passed since start.
    Duration Elapsed() const { return Now() - kStart; }

    static constexpr TimePoint kStart{std::chrono::hours(1)};

private:
    std::atomic<Duration::rep> ticks{kStart.time_since_epoch().count()};
};

}  // namespace velior::test
