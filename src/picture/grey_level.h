#pragma once
// How bright a pixel is on paper. The register prints on white paper, so a pixel is first laid over
// white by its alpha: each of red, green and blue becomes (c x a + 255 x (255 - a) + 127) / 255.
// A transparent pixel is then white whatever colour it keeps, and an opaque one is unchanged.
// The grey level is (R + G + B) / 3 of the result, integer division.
// "Негатив" lays the picture over ink instead, (c x a + 127) / 255, so that transparency comes out as
// ink and, once ink and paper are swapped, as paper again.

#include <cstdint>

#include "picture/raster.h"

namespace velior {

inline constexpr unsigned kMaxChannel = 255;

constexpr unsigned CompositeOverWhite(unsigned channel, unsigned alpha)
{
    const unsigned blended = channel * alpha + kMaxChannel * (kMaxChannel - alpha) + kMaxChannel / 2;
    // blended / 255 for blended up to 65152, without a division: this loop runs over whole photos.
    return (blended + 1 + (blended >> 8)) >> 8;
}

// R + G + B after compositing over white: 0 to 765.
constexpr unsigned ChannelSum(Argb pixel)
{
    const unsigned alpha = pixel >> 24;
    return CompositeOverWhite((pixel >> 16) & 0xFFu, alpha) + CompositeOverWhite((pixel >> 8) & 0xFFu, alpha) +
           CompositeOverWhite(pixel & 0xFFu, alpha);
}

// 255 - a: how much of the backdrop shows through a pixel.
constexpr unsigned Transparency(Argb pixel)
{
    return kMaxChannel - (pixel >> 24);
}

// R + G + B after compositing over ink (black): 0 to 765. Over white each channel is exactly
// 255 - a more, as 255 x (255 - a) is a whole multiple of 255.
constexpr unsigned ChannelSumOverInk(Argb pixel)
{
    return ChannelSum(pixel) - 3 * Transparency(pixel);
}

constexpr unsigned GreyLevel(Argb pixel)
{
    return ChannelSum(pixel) / 3;
}

}  // namespace velior
