#include "picture/picture_limits.h"

#include <algorithm>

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

}  // namespace velior
