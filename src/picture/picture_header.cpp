#include "picture/picture_header.h"

#include <array>
#include <climits>
#include <cstring>
#include <optional>

#include "picture/jpeg_markers.h"

namespace velior {
namespace {

constexpr std::size_t kBmpInfoAt = 14;
constexpr std::uint32_t kBmpCoreHeaderSize = 12;  // OS/2: 16-bit sides
constexpr std::size_t kPngSidesAt = 16;           // in IHDR, the first chunk
constexpr std::size_t kGifSidesAt = 6;            // the logical screen's
constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> Take(const ReadFileAt& read, std::uint64_t offset)
{
    std::array<std::uint8_t, N> bytes{};
    if (read(offset, bytes.data(), N) != N) return std::nullopt;
    return bytes;
}

std::uint32_t Be(const std::uint8_t* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
    return value;
}

std::uint32_t Le(const std::uint8_t* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

int Side(std::uint32_t value)
{
    return value > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

PictureHeader Sized(const char* format, std::uint32_t width, std::uint32_t height)
{
    return {format, Side(width), Side(height)};
}

PictureHeader BmpHeader(const ReadFileAt& read)
{
    const auto info = Take<12>(read, kBmpInfoAt);
    if (!info) return {"bmp"};
    if (Le(info->data(), 4) == kBmpCoreHeaderSize)
        return Sized("bmp", Le(info->data() + 4, 2), Le(info->data() + 6, 2));
    // A negative height marks rows stored top down.
    const auto height = static_cast<std::int32_t>(Le(info->data() + 8, 4));
    const std::uint32_t rows =
        height < 0 ? 0u - static_cast<std::uint32_t>(height) : static_cast<std::uint32_t>(height);
    return Sized("bmp", Le(info->data() + 4, 4), rows);
}

// The size stands in the start-of-frame segment, found by walking the segments before the scan.
PictureHeader JpegHeader(const ReadFileAt& read)
{
    std::uint64_t at = 2;
    for (;;) {
        const auto marker = Take<2>(read, at);
        if (!marker || (*marker)[0] != jpeg::kMarkerPrefix) return {"jpeg"};
        const std::uint8_t code = (*marker)[1];
        if (code == jpeg::kMarkerPrefix) {  // a fill byte
            ++at;
            continue;
        }
        if (jpeg::IsStandalone(code)) {
            at += 2;
            continue;
        }
        if (code == jpeg::kStartOfScan || code == jpeg::kEndOfImage) return {"jpeg"};
        const auto segment = Take<7>(read, at + 2);  // length, precision, height, width
        if (!segment) return {"jpeg"};
        if (jpeg::IsStartOfFrame(code)) return Sized("jpeg", Be(segment->data() + 5, 2), Be(segment->data() + 3, 2));
        at += 2 + Be(segment->data(), 2);
    }
}

}  // namespace

PictureHeader ReadPictureHeader(const ReadFileAt& read)
{
    const auto start = Take<8>(read, 0);
    if (!start) return {};
    const std::uint8_t* bytes = start->data();
    if (std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0) {
        const auto sides = Take<8>(read, kPngSidesAt);
        return sides ? Sized("png", Be(sides->data(), 4), Be(sides->data() + 4, 4)) : PictureHeader{"png"};
    }
    if (std::memcmp(bytes, "GIF87a", 6) == 0 || std::memcmp(bytes, "GIF89a", 6) == 0) {
        const auto sides = Take<4>(read, kGifSidesAt);
        return sides ? Sized("gif", Le(sides->data(), 2), Le(sides->data() + 2, 2)) : PictureHeader{"gif"};
    }
    if (bytes[0] == 'B' && bytes[1] == 'M') return BmpHeader(read);
    if (bytes[0] == jpeg::kMarkerPrefix && bytes[1] == jpeg::kStartOfImage && bytes[2] == jpeg::kMarkerPrefix)
        return JpegHeader(read);
    return {};
}

}  // namespace velior
