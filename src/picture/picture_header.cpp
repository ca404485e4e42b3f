#include "picture/picture_header.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>

#include "picture/jpeg_markers.h"

namespace velior {
namespace {

constexpr std::size_t kBmpInfoAt = 14;
constexpr std::uint32_t kBmpCoreHeaderSize = 12;  // OS/2: 16-bit sides
constexpr std::size_t kPngSidesAt = 16;           // in IHDR, the first chunk, then depth and colour type
constexpr std::size_t kGifSidesAt = 6;            // the logical screen's
constexpr std::size_t kTgaHeaderSize = 18;
// A text picture (SVG, XBM, XPM) says so within its first lines.
constexpr std::size_t kTextLookBytes = 4096;
constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kMngSignature[] = {0x8A, 'M', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Gives all N bytes or nothing, so that a caller never parses an array which a short file filled
// only in part.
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

// Starts from the last byte, the most significant one: 80 02 gives 0x0280, which is 640. Here and
// in Be, a count above 4 would shift the high bits out.
std::uint32_t Le(const std::uint8_t* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

// The caller must hold at least text.size() bytes. The length comes from the view, so a zero byte
// inside text is compared too.
bool Starts(const std::uint8_t* bytes, std::string_view text)
{
    return std::memcmp(bytes, text.data(), text.size()) == 0;
}

PictureHeader BmpHeader(const ReadFileAt& read)
{
    // Twelve bytes reach the sides in both layouts: 16-bit at 4 and 6 in the core header, 32-bit
    // at 4 and 8 otherwise.
    const auto info = Take<12>(read, kBmpInfoAt);
    if (!info) return {"bmp"};
    if (Le(info->data(), 4) == kBmpCoreHeaderSize) return {"bmp", Le(info->data() + 4, 2), Le(info->data() + 6, 2)};
    // A negative height marks rows stored top down.
    const auto height = static_cast<std::int32_t>(Le(info->data() + 8, 4));
    // Negated as unsigned, because the lowest 32-bit value has no positive signed counterpart:
    // -480 gives 480, and 0x80000000 gives 2147483648.
    const std::uint32_t rows =
        height < 0 ? 0u - static_cast<std::uint32_t>(height) : static_cast<std::uint32_t>(height);
    return {"bmp", Le(info->data() + 4, 4), rows};
}

PictureHeader PngHeader(const ReadFileAt& read)
{
    // Channels by colour type: grey, -, colour, palette, grey and alpha, -, colour and alpha.
    constexpr unsigned kComponents[] = {1, 0, 3, 1, 2, 0, 4};
    const auto ihdr = Take<10>(read, kPngSidesAt);
    if (!ihdr) return {"png"};
    const std::uint8_t depth = (*ihdr)[8], colourType = (*ihdr)[9];
    const unsigned components = colourType < std::size(kComponents) ? kComponents[colourType] : 0;
    return {"png", Be(ihdr->data(), 4), Be(ihdr->data() + 4, 4), components, components != 0 ? depth : 0u};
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
            // One byte only, since the second prefix byte may itself open the real marker.
            ++at;
            continue;
        }
        // These markers carry no length field; reading one would jump by unrelated bytes.
        if (jpeg::IsStandalone(code)) {
            at += 2;
            continue;
        }
        if (code == jpeg::kStartOfScan || code == jpeg::kEndOfImage) return {"jpeg"};
        const auto segment = Take<7>(read, at + 2);  // length, precision, height, width
        if (!segment) return {"jpeg"};
        if (jpeg::IsStartOfFrame(code)) return {"jpeg", Be(segment->data() + 5, 2), Be(segment->data() + 3, 2)};
        // The length counts its own two bytes but not the marker's: a segment of length 16 at
        // offset 2 leads to 20. Even a length of 0 moves on by 2, so the walk cannot stand still.
        at += 2 + Be(segment->data(), 2);
    }
}

// TGA has no signature: a header whose fields all hold values the format allows is taken for one.
std::optional<PictureHeader> TgaHeader(const ReadFileAt& read)
{
    const auto header = Take<kTgaHeaderSize>(read, 0);
    if (!header) return std::nullopt;
    const std::uint8_t* h = header->data();
    const std::uint8_t colourMapType = h[1], imageType = h[2], depth = h[16];
    const bool typeKnown = imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 || imageType == 10 ||
                           imageType == 11;
    const bool depthKnown = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    const bool mapped = imageType == 1 || imageType == 9;
    // A colour map must be present exactly when the image type is a mapped one, 1 or 9.
    if (colourMapType > 1 || !typeKnown || !depthKnown || mapped != (colourMapType == 1)) return std::nullopt;
    const std::uint32_t width = Le(h + 12, 2), height = Le(h + 14, 2);
    if (width == 0 || height == 0) return std::nullopt;
    return PictureHeader{"tga", width, height};
}

// HEIF (the photos of many phones): an ISO media file whose major brand is one of HEIF's.
bool IsHeifBrand(const ReadFileAt& read)
{
    const auto brand = Take<4>(read, 8);
    if (!brand) return false;
    for (const char* heif : {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1"})
        if (Starts(brand->data(), heif)) return true;
    return false;
}

// WBMP type 0: two zero bytes, then the width and the height as multi-byte numbers, neither 0.
bool IsWbmp(const std::uint8_t* start)
{
    return start[0] == 0 && start[1] == 0 && start[2] != 0 && start[2] != 0x80;
}

// The text pictures, told from the first lines of their text.
std::string TextFormat(const ReadFileAt& read)
{
    std::string text(kTextLookBytes, '\0');
    // Cut to the count really read, so that the zero padding is not searched as text.
    text.resize(read(0, reinterpret_cast<std::uint8_t*>(text.data()), text.size()));
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // a UTF-8 byte order mark
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const std::string_view start = std::string_view(text).substr(first);
    if (start.rfind("/* XPM */", 0) == 0) return "xpm";
    if (start.rfind("#define", 0) == 0) return "xbm";
    // The '<' must come first, but the svg tag may follow an XML declaration, a comment or a
    // doctype within the bytes read.
    if (start[0] == '<' && text.find("<svg") != std::string::npos) return "svg";
    return {};
}

}  // namespace

PictureHeader ReadPictureHeader(const ReadFileAt& read)
{
    const auto start = Take<8>(read, 0);
    if (!start) return {TextFormat(read)};
    const std::uint8_t* bytes = start->data();
    if (std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0) return PngHeader(read);
    if (Starts(bytes, "GIF87a") || Starts(bytes, "GIF89a")) {
        const auto sides = Take<4>(read, kGifSidesAt);
        return sides ? PictureHeader{"gif", Le(sides->data(), 2), Le(sides->data() + 2, 2)} : PictureHeader{"gif"};
    }
    if (bytes[0] == 'B' && bytes[1] == 'M') return BmpHeader(read);
    if (bytes[0] == jpeg::kMarkerPrefix && bytes[1] == jpeg::kStartOfImage && bytes[2] == jpeg::kMarkerPrefix)
        return JpegHeader(read);
    if (Starts(bytes, {"II*\0", 4}) || Starts(bytes, {"MM\0*", 4})) return {"tiff"};
    if (Starts(bytes, "RIFF")) {
        const auto kind = Take<4>(read, 8);
        if (kind && Starts(kind->data(), "WEBP")) return {"webp"};
        return {};
    }
    if (std::memcmp(bytes, kMngSignature, sizeof kMngSignature) == 0) return {"mng"};
    if (Starts(bytes + 4, "ftyp") && IsHeifBrand(read)) return {"heif"};
    if (Starts(bytes, "icns")) return {"icns"};
    if (bytes[0] == 0x1F && bytes[1] == 0x8B) return {"svgz"};  // gzip: the one compressed format read
    if (bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6' && std::strchr(" \t\r\n#", bytes[2]) != nullptr) {
        static const char* const kNetpbm[] = {"pbm", "pgm", "ppm"};
        return {kNetpbm[(bytes[1] - '1') % 3]};
    }
    // Icons and cursors: reserved 0, type 1 or 2, at least one image.
    if (bytes[0] == 0 && bytes[1] == 0 && (bytes[2] == 1 || bytes[2] == 2) && bytes[3] == 0 &&
        (bytes[4] != 0 || bytes[5] != 0))
        return {"ico"};
    if (const std::optional<PictureHeader> tga = TgaHeader(read)) return *tga;
    if (IsWbmp(bytes)) return {"wbmp"};
    return {TextFormat(read)};
}

}  // namespace velior
