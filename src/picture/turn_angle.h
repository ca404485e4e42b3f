#pragma once
// What "Повернуть" shows beside it: the turn's angle clockwise, "0°", "90°", "180°" or "270°".

#include <string>

namespace velior {

// quarterTurns: 0 to 3, as LogoPreview::QuarterTurns gives it. UTF-8.
inline std::string TurnAngleText(int quarterTurns)
{
    constexpr int kDegreesPerQuarter = 90;
    return std::to_string(quarterTurns * kDegreesPerQuarter) + "°";
}

}  // namespace velior
