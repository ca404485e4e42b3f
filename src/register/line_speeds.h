#pragma once
// The line speeds the register takes, in bits per second; the first is the default of every front
// end and of a first start.

#include <algorithm>
#include <array>
#include <cstdint>

namespace velior {

inline constexpr std::array<std::uint32_t, 8> kLineSpeeds{4800, 9600, 14400, 19200, 38400, 57600, 115200, 128000};
inline constexpr std::uint32_t kDefaultLineSpeed = kLineSpeeds[0];

// Whether the register takes this speed.
constexpr bool IsLineSpeed(long long speed)
{
    return std::find(kLineSpeeds.begin(), kLineSpeeds.end(), speed) != kLineSpeeds.end();
}

}  // namespace velior
