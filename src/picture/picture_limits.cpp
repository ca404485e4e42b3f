#include "picture/picture_limits.h"

#include <algorithm>
#include <limits>

namespace velior {

namespace {

constexpr std::uint64_t kDecodedBytesPerPixel = 4;

}  // namespace

std::uint64_t StructureReadLimit(std::uint32_t width, std::uint32_t height)
{
    // Both sides below 2^32: their product, and 4 times a product within the pixel limit, fit.
    const std::uint64_t pixels = std::min<std::uint64_t>(std::uint64_t{width} * height, kMaxPicturePixels);
    return std::max(kMinStructureReadBytes, pixels * kDecodedBytesPerPixel);
}

bool ExceedsPixelLimit(std::uint32_t width, std::uint32_t height)
{
    return std::uint64_t{width} * height > kMaxPicturePixels;
}

std::uint64_t EstimatedDecodeBytes(std::uint32_t width, std::uint32_t height, unsigned components,
                                   unsigned bitsPerComponent, DecoderCopy copy)
{
    constexpr std::uint64_t kWideBytesPerPixel = 8;  // 16 bits for each of four channels
    const std::uint64_t pixels = std::uint64_t{width} * height;
    // Beyond that no multiplication below fits, and no such picture is taken anyway.
    constexpr std::uint64_t kMaxCounted = std::numeric_limits<std::uint64_t>::max() / 64;
    if (pixels > kMaxCounted) return std::numeric_limits<std::uint64_t>::max();
    const bool wide = bitsPerComponent > 8;
    if (copy == DecoderCopy::KEPT_BESIDE) {
        const std::uint64_t storedBytes = (std::uint64_t{components} * bitsPerComponent + 7) / 8;
        return pixels * (storedBytes + kDecodedBytesPerPixel);
    }
    if (components != 1) return pixels * (wide ? kWideBytesPerPixel : kDecodedBytesPerPixel);
    return pixels * ((wide ? 2 : 1) + kDecodedBytesPerPixel);
}

}  // namespace velior
