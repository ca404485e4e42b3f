#include "platform/wire_time.h"

#include <algorithm>

namespace velior {
namespace {

constexpr int kBitsPerByte = 10;  // 8N1: start bit, 8 data bits, stop bit

}  // namespace

Clock::Duration WireTimeOf(std::size_t count, std::uint32_t baudRate)
{
    if (baudRate == 0) return Clock::Duration::zero();
    // Multiplied before the division, so that a batch's time is exact to the clock's tick.
    const Clock::Duration bits = std::chrono::seconds(kBitsPerByte) * static_cast<Clock::Duration::rep>(count);
    return bits / static_cast<Clock::Duration::rep>(baudRate);
}

void WireTime::SetSpeed(std::uint32_t speed)
{
    baudRate = speed;
}

void WireTime::Sent(std::size_t count)
{
    freeAt = std::max(clock.Now(), freeAt) + WireTimeOf(count, baudRate);
}

void WireTime::Answered()
{
    freeAt = std::min(freeAt, clock.Now() + WireTimeOf(1, baudRate));
}

Clock::Duration WireTime::Left() const
{
    return std::max(freeAt - clock.Now(), Clock::Duration::zero());
}

}  // namespace velior
