#include "picture/logo_area.h"

#include <algorithm>
#include <cassert>

#include "picture/grey_level.h"

namespace velior {
namespace {

constexpr int kBitsPerByte = 8;
constexpr std::uint8_t kLeftmostBit = 0x80;

// The picture's coordinate sampled for dot d of n across a picture of size s:
// floor((d + 0.5) * s / n), kept in integers as (2d + 1) * s / 2n.
int SampleCoordinate(int d, int n, int s)
{
    return static_cast<int>((2 * static_cast<std::int64_t>(d) + 1) * s / (2 * static_cast<std::int64_t>(n)));
}

}  // namespace

LogoArea::LogoArea(int displayWidth, int displayHeight)
    : displayWidth(std::clamp(displayWidth, 0, kLogoAreaWidth)),
      displayHeight(std::clamp(displayHeight, 0, kLogoAreaHeight))
{
}

bool LogoArea::IsBlack(int x, int y) const
{
    if (x < 0 || y < 0 || x >= displayWidth || y >= displayHeight) return false;
    return (dots[y * kLogoRowBytes + x / kBitsPerByte] & (kLeftmostBit >> (x % kBitsPerByte))) != 0;
}

void LogoArea::SetBlack(int x, int y)
{
    if (x < 0 || y < 0 || x >= displayWidth || y >= displayHeight) return;
    dots[y * kLogoRowBytes + x / kBitsPerByte] |= static_cast<std::uint8_t>(kLeftmostBit >> (x % kBitsPerByte));
}

std::span<const std::uint8_t, kLogoRowBytes> LogoArea::Row(int y) const
{
    assert(y >= 0 && y < kLogoAreaHeight);
    return std::span<const std::uint8_t, kLogoRowBytes>(dots.data() + y * kLogoRowBytes, kLogoRowBytes);
}

LogoArea DrawLogoArea(const Raster& picture, int displayWidth, int displayHeight, int threshold)
{
    LogoArea area(displayWidth, displayHeight);
    const int width = area.DisplayWidth();
    const int height = area.DisplayHeight();
    if (picture.Empty() || width == 0 || height == 0) return area;

    std::array<int, kLogoAreaWidth> sourceColumn{};
    for (int x = 0; x < width; ++x) sourceColumn[x] = SampleCoordinate(x, width, picture.Width());

    // (R + G + B) / 3 < threshold is the same as R + G + B < 3 * threshold for integers, which
    // spares a division per dot.
    const unsigned blackBelow = 3 * static_cast<unsigned>(std::clamp(threshold, kMinThreshold, kMaxThreshold));
    std::array<Argb, kLogoAreaWidth> sampled;
    for (int y = 0; y < height; ++y) {
        // Gathering the row's samples first, in a loop that does nothing else, lets many of these
        // scattered reads wait on memory at once; in a large picture nearly each one misses.
        const Argb* source = picture.Row(SampleCoordinate(y, height, picture.Height()));
        for (int x = 0; x < width; ++x) sampled[x] = source[sourceColumn[x]];
        // Dots are shifted in without a branch: on a noisy photo a branch per dot mispredicts often.
        std::uint8_t* row = area.dots.data() + y * kLogoRowBytes;
        unsigned bits = 0;
        for (int x = 0; x < width; ++x) {
            bits = (bits << 1) | static_cast<unsigned>(ChannelSum(sampled[x]) < blackBelow);
            if (x % kBitsPerByte == kBitsPerByte - 1) row[x / kBitsPerByte] = static_cast<std::uint8_t>(bits);
        }
        // The byte where the display width falls keeps its dots left-aligned; the rest stays 0.
        if (const int partial = width % kBitsPerByte; partial != 0)
            row[width / kBitsPerByte] = static_cast<std::uint8_t>(bits << (kBitsPerByte - partial));
    }
    return area;
}

}  // namespace velior
