#include "picture/picture_limits.h"

#include <algorithm>
#include <limits>

namespace velior {

namespace {

constexpr std::uint64_t kDecodedBytesPerPixel = 4;
constexpr std::uint64_t kBlockSide = 8;
constexpr std::uint64_t kCoefficientBytesPerBlock = 64 * 2;

std::uint64_t DivideUp(std::uint64_t value, std::uint64_t by)
{
    return (value + by - 1) / by;
}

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

std::uint64_t JpegDecodeBytes(const JpegFrame& frame)
{
    // Sides below 2^16 (a JPEG's fields), so nothing here comes near overflowing.
    std::uint64_t bytes = std::uint64_t{frame.width} * frame.height * kDecodedBytesPerPixel;
    if (!frame.keepsCoefficients) return bytes;
    std::uint64_t widest = 1, tallest = 1;
    for (const JpegFrame::Sampling& sampling : frame.components) {
        widest = std::max<std::uint64_t>(widest, static_cast<std::uint64_t>(std::max(sampling.horizontal, 1)));
        tallest = std::max<std::uint64_t>(tallest, static_cast<std::uint64_t>(std::max(sampling.vertical, 1)));
    }
    // As the decoder lays them out: a component's blocks cover its share of the sides, rounded up
    // to whole blocks and then to whole multiples of its sampling factors.
    for (const JpegFrame::Sampling& sampling : frame.components) {
        const auto horizontal = static_cast<std::uint64_t>(std::max(sampling.horizontal, 1));
        const auto vertical = static_cast<std::uint64_t>(std::max(sampling.vertical, 1));
        const std::uint64_t columns = DivideUp(frame.width * horizontal, widest * kBlockSide);
        const std::uint64_t rows = DivideUp(frame.height * vertical, tallest * kBlockSide);
        bytes += DivideUp(columns, horizontal) * horizontal * DivideUp(rows, vertical) * vertical *
                 kCoefficientBytesPerBlock;
    }
    return bytes;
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
