#pragma once
// The logo area: the 192 x 200 dots a logo can have, one bit a dot, packed as the register takes
// them (a row is 24 bytes; bit 0x80 of byte n is column 8n, the leftmost). Only the display
// rectangle (display width x display height, at the top, from the left edge or centred) can hold
// black dots; every dot outside it is white, so the dots a row command sends are exactly those
// shown.

#include <array>
#include <cstdint>
#include <span>

#include "picture/raster.h"

namespace velior {

inline constexpr int kLogoAreaWidth = 192;   // dots
inline constexpr int kLogoAreaHeight = 200;  // dots
inline constexpr int kLogoRowBytes = kLogoAreaWidth / 8;

inline constexpr int kMinThreshold = 0;
inline constexpr int kMaxThreshold = 255;
inline constexpr int kDefaultThreshold = 127;  // at start; for dithering, the neutral level

class LogoArea {
public:
    // All white, the display rectangle at the left edge; its size is clamped to the area.
    LogoArea(int displayWidth = 0, int displayHeight = 0);

    int DisplayWidth() const { return displayWidth; }
    int DisplayHeight() const { return displayHeight; }
    // The display rectangle's first column: 0, or where Centre put it.
    int DisplayLeft() const { return displayLeft; }

    // x and y count in the area. False outside the display rectangle.
    bool IsBlack(int x, int y) const;
    // Ignored outside the display rectangle: such a dot is never sent.
    void SetBlack(int x, int y);
    // Black and white swapped inside the display rectangle; the dots around it stay white.
    void Invert();
    // "По центру": the display rectangle, with its dots, moved to the middle of the area's width;
    // of an odd number of empty columns, the odd one is on the right. Centring again changes nothing.
    void Centre();
    // Row y (0 to 199) as sent, kLogoRowBytes bytes.
    std::span<const std::uint8_t, kLogoRowBytes> Row(int y) const;

    bool operator==(const LogoArea&) const = default;

private:
    friend LogoArea DrawLogoArea(const Raster& picture, int displayWidth, int displayHeight, int threshold,
                                 bool negative);

    int displayWidth;
    int displayHeight;
    int displayLeft = 0;
    std::array<std::uint8_t, kLogoRowBytes * kLogoAreaHeight> dots{};
};

// Fills the display rectangle from the upright picture (w x h, its upright size) scaled to
// displayWidth x displayHeight (clamped to the area) by nearest neighbour with centre sampling:
// dot (x, y) takes the upright picture's pixel (floor((x + 0.5) * w / W), floor((y + 0.5) * h / H)). A sampled pixel is
// black when its grey level (grey_level.h: laid over white by its alpha, then (R + G + B) / 3) is below the threshold.
// Only sampled pixels are read, so the cost is the display's dots, whatever the picture's size.
// The rectangle is drawn at the left edge. An empty picture gives all white.
// negative ("Негатив"): the pixels are laid over ink instead of white, judged the same way, and then
// black and white swap inside the rectangle. Transparency stays paper, and an opaque picture gives
// exactly its positive's dots swapped.
LogoArea DrawLogoArea(const Raster& picture, int displayWidth, int displayHeight, int threshold,
                      bool negative = false);

}  // namespace velior
