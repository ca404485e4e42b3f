#pragma once
// How a picture's stored pixels are shown upright: the eight values of the EXIF orientation tag
// (274), named, as EXIF names them, after where the stored first row and first column lie in the
// upright picture. A phone stores a photo as its sensor saw it and says here how to turn it.
//
// The picture is never turned in memory: whoever reads the upright picture maps its coordinates to
// the stored ones. Each stored coordinate follows one upright coordinate, counted from the start
// or from the far end, so a row of the upright picture is a row or a column of the stored one.

#include <cstdint>

namespace velior {

enum class Orientation : std::uint8_t {
    TOP_LEFT = 1,      // as stored
    TOP_RIGHT = 2,     // mirrored left to right
    BOTTOM_RIGHT = 3,  // turned half round
    BOTTOM_LEFT = 4,   // mirrored top to bottom
    LEFT_TOP = 5,      // mirrored along the diagonal from the top left
    RIGHT_TOP = 6,     // turned a quarter clockwise to be upright
    RIGHT_BOTTOM = 7,  // mirrored along the diagonal from the top right
    LEFT_BOTTOM = 8,   // turned a quarter anticlockwise to be upright
};

// The mapping from upright to stored coordinates, for a picture stored storedWidth x storedHeight.
struct UprightAxes {
    bool swapped;      // the stored x follows the upright y, and the stored y the upright x
    bool xFromFarEnd;  // stored x = storedWidth - 1 - (the upright coordinate it follows)
    bool yFromFarEnd;  // stored y = storedHeight - 1 - (the upright coordinate it follows)

    static constexpr UprightAxes Of(Orientation orientation)
    {
        switch (orientation) {
            case Orientation::TOP_LEFT:
                return {false, false, false};
            case Orientation::TOP_RIGHT:
                return {false, true, false};
            case Orientation::BOTTOM_RIGHT:
                return {false, true, true};
            case Orientation::BOTTOM_LEFT:
                return {false, false, true};
            case Orientation::LEFT_TOP:
                return {true, false, false};
            case Orientation::RIGHT_TOP:
                return {true, false, true};
            case Orientation::RIGHT_BOTTOM:
                return {true, true, true};
            case Orientation::LEFT_BOTTOM:
                return {true, true, false};
        }
        return {false, false, false};
    }
};

// The orientation whose mapping is `axes`: the inverse of UprightAxes::Of.
constexpr Orientation OrientationOf(UprightAxes axes)
{
    for (unsigned value = 1; value <= 8; ++value) {
        const UprightAxes candidate = UprightAxes::Of(static_cast<Orientation>(value));
        if (candidate.swapped == axes.swapped && candidate.xFromFarEnd == axes.xFromFarEnd &&
            candidate.yFromFarEnd == axes.yFromFarEnd)
            return static_cast<Orientation>(value);
    }
    return Orientation::TOP_LEFT;
}

// The orientation that shows the stored pixels as `shown` does, then turned by quarterTurns
// clockwise (any integer; a negative count turns anticlockwise). Turning the upright picture of
// height h a quarter clockwise puts its pixel (x, y) at (h - 1 - y, x): the old y becomes the new
// x, counted from its far end, and the old x the new y.
constexpr Orientation TurnedClockwise(Orientation shown, int quarterTurns)
{
    UprightAxes axes = UprightAxes::Of(shown);
    for (int turn = 0; turn < ((quarterTurns % 4) + 4) % 4; ++turn) {
        if (axes.swapped)
            axes.xFromFarEnd = !axes.xFromFarEnd;
        else
            axes.yFromFarEnd = !axes.yFromFarEnd;
        axes.swapped = !axes.swapped;
    }
    return OrientationOf(axes);
}

// An EXIF orientation value; anything outside 1 to 8 counts as stored upright.
constexpr Orientation OrientationFromExif(unsigned value)
{
    return value >= 1 && value <= 8 ? static_cast<Orientation>(value) : Orientation::TOP_LEFT;
}

}  // namespace velior
