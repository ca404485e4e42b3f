/*
 * Moves the shared tick count forward only, in atomic steps without a lock.
 */
#include "support/virtual_clock.h"

namespace velior::test {

void VirtualClock::Advance(Duration duration)
{
    if (duration > Duration::zero()) ticks.fetch_add(duration.count());
}

void VirtualClock::AdvanceTo(TimePoint when)
{
    Duration::rep current = ticks.load();
    const Duration::rep wanted = when.time_since_epoch().count();
    // A failed exchange reloads current, so a later time set meanwhile stands.
    while (current < wanted && !ticks.compare_exchange_weak(current, wanted)) {
    }
}

}  // namespace velior::test
