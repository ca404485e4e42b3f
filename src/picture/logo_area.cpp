#include "picture/logo_area.h"

#include <algorithm>
#include <cassert>
#include <cstring>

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

// The byte offset in the stored pixels that upright coordinate u contributes: along the upright x
// axis (alongUprightX) or the upright y axis. Whichever stored axis it runs along, it may count
// from that axis's far end.
std::ptrdiff_t StoredOffset(const Raster& picture, bool alongUprightX, int u)
{
    const UprightAxes axes = picture.Axes();
    if (alongUprightX != axes.swapped)
        return static_cast<std::ptrdiff_t>(sizeof(Argb)) * (axes.xFromFarEnd ? picture.Width() - 1 - u : u);
    return picture.Stride() * (axes.yFromFarEnd ? picture.Height() - 1 - u : u);
}

}  // namespace

LogoArea::LogoArea(int displayWidth, int displayHeight)
    : displayWidth(std::clamp(displayWidth, 0, kLogoAreaWidth)),
      displayHeight(std::clamp(displayHeight, 0, kLogoAreaHeight))
{
}

bool LogoArea::IsBlack(int x, int y) const
{
    if (x < displayLeft || y < 0 || x >= displayLeft + displayWidth || y >= displayHeight) return false;
    return (dots[y * kLogoRowBytes + x / kBitsPerByte] & (kLeftmostBit >> (x % kBitsPerByte))) != 0;
}

void LogoArea::SetBlack(int x, int y)
{
    if (x < displayLeft || y < 0 || x >= displayLeft + displayWidth || y >= displayHeight) return;
    dots[y * kLogoRowBytes + x / kBitsPerByte] |= static_cast<std::uint8_t>(kLeftmostBit >> (x % kBitsPerByte));
}

void LogoArea::Invert()
{
    // The display rectangle's columns as a mask over one row, then each row of it flipped bytewise.
    std::array<std::uint8_t, kLogoRowBytes> mask{};
    for (int x = displayLeft; x < displayLeft + displayWidth; ++x)
        mask[x / kBitsPerByte] |= static_cast<std::uint8_t>(kLeftmostBit >> (x % kBitsPerByte));
    for (int y = 0; y < displayHeight; ++y)
        for (int i = 0; i < kLogoRowBytes; ++i) dots[y * kLogoRowBytes + i] ^= mask[i];
}

void LogoArea::Centre()
{
    const int shift = (kLogoAreaWidth - displayWidth) / 2 - displayLeft;
    if (shift == 0) return;
    // Each row moves right by `shift` bits; the rectangle ends at or before the area's right edge,
    // so nothing black is pushed out.
    const int byteShift = shift / kBitsPerByte;
    const int bitShift = shift % kBitsPerByte;
    for (int y = 0; y < displayHeight; ++y) {
        std::uint8_t* row = dots.data() + y * kLogoRowBytes;
        std::array<std::uint8_t, kLogoRowBytes> moved{};
        for (int i = 0; i + byteShift < kLogoRowBytes; ++i) {
            moved[i + byteShift] |= static_cast<std::uint8_t>(row[i] >> bitShift);
            if (bitShift != 0 && i + byteShift + 1 < kLogoRowBytes)
                moved[i + byteShift + 1] |= static_cast<std::uint8_t>(row[i] << (kBitsPerByte - bitShift));
        }
        std::memcpy(row, moved.data(), kLogoRowBytes);
    }
    displayLeft += shift;
}

std::span<const std::uint8_t, kLogoRowBytes> LogoArea::Row(int y) const
{
    assert(y >= 0 && y < kLogoAreaHeight);
    return std::span<const std::uint8_t, kLogoRowBytes>(dots.data() + y * kLogoRowBytes, kLogoRowBytes);
}

LogoArea DrawLogoArea(const Raster& picture, int displayWidth, int displayHeight, int threshold, bool negative)
{
    LogoArea area(displayWidth, displayHeight);
    const int width = area.DisplayWidth();
    const int height = area.DisplayHeight();
    if (picture.Empty() || width == 0 || height == 0) return area;

    // Each stored coordinate follows one upright coordinate, so the byte offset of a dot's pixel is
    // its column's part plus its row's part, both worked out once per move.
    std::array<std::ptrdiff_t, kLogoAreaWidth> columnOffset{};
    for (int x = 0; x < width; ++x)
        columnOffset[x] = StoredOffset(picture, true, SampleCoordinate(x, width, picture.UprightWidth()));
    const auto* pixels = reinterpret_cast<const std::uint8_t*>(picture.Row(0));

    // (R + G + B) / 3 < threshold is the same as R + G + B < 3 * threshold for integers, which
    // spares a division per dot.
    const unsigned blackBelow = 3 * static_cast<unsigned>(std::clamp(threshold, kMinThreshold, kMaxThreshold));
    // Laid over ink a pixel's sum is 3 x its transparency less than over white (grey_level.h): the
    // limit rises by as much instead, without a branch.
    const unsigned perTransparency = negative ? 3 : 0;
    std::array<Argb, kLogoAreaWidth> sampled;
    for (int y = 0; y < height; ++y) {
        // Gathering the row's samples first, in a loop that does nothing else, lets many of these
        // scattered reads wait on memory at once; in a large picture nearly each one misses.
        const std::uint8_t* source =
            pixels + StoredOffset(picture, false, SampleCoordinate(y, height, picture.UprightHeight()));
        for (int x = 0; x < width; ++x) std::memcpy(&sampled[x], source + columnOffset[x], sizeof(Argb));
        // Dots are shifted in without a branch: on a noisy photo a branch per dot mispredicts often.
        std::uint8_t* row = area.dots.data() + y * kLogoRowBytes;
        unsigned bits = 0;
        for (int x = 0; x < width; ++x) {
            const unsigned limit = blackBelow + perTransparency * Transparency(sampled[x]);
            bits = (bits << 1) | static_cast<unsigned>(ChannelSum(sampled[x]) < limit);
            if (x % kBitsPerByte == kBitsPerByte - 1) row[x / kBitsPerByte] = static_cast<std::uint8_t>(bits);
        }
        // The byte where the display width falls keeps its dots left-aligned; the rest stays 0.
        if (const int partial = width % kBitsPerByte; partial != 0)
            row[width / kBitsPerByte] = static_cast<std::uint8_t>(bits << (kBitsPerByte - partial));
    }
    if (negative) area.Invert();
    return area;
}

}  // namespace velior
