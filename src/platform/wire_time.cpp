#include "platform/wire_time.h"

#include <algorithm>

namespace velior {
namespace {

constexpr int kBitsPerByte = 10;  // 8N1: start bit, 8 data bits, stop bit

// Multiplied before the division, so that a batch's time is exact to the clock's tick (rounded
// down: the count never ends after the real wire).
Clock::Duration TimeOf(std::size_t count, std::uint32_t baudRate)
{
    if (baudRate == 0) return Clock::Duration::zero();
    const Clock::Duration bits = std::chrono::seconds(kBitsPerByte) * static_cast<Clock::Duration::rep>(count);
    return bits / static_cast<Clock::Duration::rep>(baudRate);
}

}  // namespace

void WireTime::SetSpeed(std::uint32_t baudRate)
{
    this->baudRate = baudRate;
}

void WireTime::Sent(std::size_t count)
{
    freeAt = std::max(clock.Now(), freeAt) + TimeOf(count, baudRate);
}

void WireTime::Answered()
{
    freeAt = std::min(freeAt, clock.Now() + TimeOf(1, baudRate));
}

Clock::Duration WireTime::Left() const
{
    return std::max(freeAt - clock.Now(), Clock::Duration::zero());
}

}  // namespace velior
