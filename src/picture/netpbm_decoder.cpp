// PBM, PGM and PPM, plain (P1, P2, P3: numbers as text) and raw (P4, P5, P6), with any maximum
// value up to 65535. In a plain PBM each dot is one digit, with or without white space between.

#include <new>

#include "picture/byte_stream.h"
#include "picture/own_decoders.h"

namespace velior {
namespace {

constexpr std::uint32_t kMaxValue = 65535;
constexpr Argb kOpaque = 0xFF000000;

bool IsSpace(std::uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// White space and comments (from '#' to the end of the line) before a number; false at the end.
bool SkipSpace(ByteStream& file)
{
    for (;;) {
        const std::optional<std::uint8_t> c = file.Peek();
        if (!c) return false;
        if (*c == '#') {
            for (std::optional<std::uint8_t> skipped = file.Byte(); skipped && *skipped != '\n';) skipped = file.Byte();
        } else if (IsSpace(*c)) {
            file.Byte();
        } else {
            return true;
        }
    }
}

// A decimal number up to limit; nullopt when there is none or it is larger.
std::optional<std::uint32_t> Number(ByteStream& file, std::uint32_t limit)
{
    if (!SkipSpace(file)) return std::nullopt;
    std::uint64_t value = 0;
    bool digits = false;
    for (std::optional<std::uint8_t> c = file.Peek(); c && *c >= '0' && *c <= '9'; c = file.Peek()) {
        value = value * 10 + (*c - '0');
        if (value > limit) return std::nullopt;
        digits = true;
        file.Byte();
    }
    if (!digits) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

struct NetpbmLayout {
    char kind = 0;  // '1' to '6'
    std::uint32_t width = 0, height = 0, maxValue = 1;
    std::uint64_t rasterAt = 0;  // where the raster starts, after the header

    bool Bitmap() const { return kind == '1' || kind == '4'; }
    bool Colour() const { return kind == '3' || kind == '6'; }
    bool Plain() const { return kind <= '3'; }
};

class NetpbmDecoder : public PictureDecoder {
public:
    NetpbmDecoder(const ReadFileAt& read, std::uint64_t size, const NetpbmLayout& layout)
        : read(read), size(size), layout(layout)
    {
    }

    PictureHeader Header() const override
    {
        static const char* const kNames[] = {"pbm", "pgm", "ppm"};
        return {kNames[(layout.kind - '1') % 3], layout.width, layout.height, layout.Colour() ? 3u : 1u,
                layout.Bitmap() ? 1u : (layout.maxValue > 255 ? 16u : 8u)};
    }

    DecodedPicture Decode() override
    {
        if (layout.width == 0 || layout.height == 0) return {PICTURE_DAMAGED, {}};
        const std::size_t count = std::size_t{layout.width} * layout.height;
        std::shared_ptr<Argb[]> pixels(new (std::nothrow) Argb[count]);
        if (!pixels) return {PICTURE_TOO_LARGE, {}, {.width = layout.width, .height = layout.height}};
        ByteStream file(read, size, layout.rasterAt);
        if (!(layout.Bitmap() ? Bits(file, pixels.get()) : Samples(file, pixels.get()))) return {PICTURE_DAMAGED, {}};
        const Argb* start = pixels.get();
        return {PICTURE_DECODED, Raster(std::move(pixels), start, static_cast<int>(layout.width),
                                        static_cast<int>(layout.height), std::ptrdiff_t{4} * layout.width)};
    }

private:
    // 1 is black. Each raw row starts at a byte of its own.
    bool Bits(ByteStream& file, Argb* pixels) const
    {
        for (std::uint32_t y = 0; y < layout.height; ++y) {
            std::uint8_t packed = 0;
            for (std::uint32_t x = 0; x < layout.width; ++x) {
                bool black = false;
                if (layout.Plain()) {
                    if (!SkipSpace(file)) return false;
                    const std::uint8_t digit = *file.Byte();  // there is one: SkipSpace saw it
                    if (digit != '0' && digit != '1') return false;
                    black = digit == '1';
                } else {
                    if (x % 8 == 0) {
                        const std::optional<std::uint8_t> byte = file.Byte();
                        if (!byte) return false;
                        packed = *byte;
                    }
                    black = (packed & (0x80 >> (x % 8))) != 0;
                }
                pixels[std::size_t{y} * layout.width + x] = black ? kOpaque : 0xFFFFFFFF;
            }
        }
        return true;
    }

    // Grey or red, green and blue, scaled from the maximum value to 255.
    bool Samples(ByteStream& file, Argb* pixels) const
    {
        const unsigned channels = layout.Colour() ? 3 : 1;
        const std::size_t count = std::size_t{layout.width} * layout.height;
        for (std::size_t i = 0; i < count; ++i) {
            Argb argb = kOpaque;
            for (unsigned c = 0; c < channels; ++c) {
                std::optional<std::uint32_t> sample;
                if (layout.Plain()) {
                    sample = Number(file, layout.maxValue);
                } else if (layout.maxValue < 256) {
                    sample = file.Byte();
                } else {
                    const std::optional<std::uint8_t> high = file.Byte(), low = file.Byte();
                    if (high && low) sample = static_cast<std::uint32_t>(*high) << 8 | *low;
                }
                if (!sample || *sample > layout.maxValue) return false;
                const Argb level = (*sample * 255 + layout.maxValue / 2) / layout.maxValue;
                argb |= channels == 1 ? level * 0x010101u : level << (16 - 8 * c);
            }
            pixels[i] = argb;
        }
        return true;
    }

    const ReadFileAt& read;
    const std::uint64_t size;
    const NetpbmLayout layout;
};

}  // namespace

std::unique_ptr<PictureDecoder> OpenNetpbmDecoder(const ReadFileAt& read, std::uint64_t size)
{
    ByteStream file(read, size);
    NetpbmLayout layout;
    const std::optional<std::uint8_t> p = file.Byte(), kind = file.Byte();
    if (!p || *p != 'P' || !kind || *kind < '1' || *kind > '6') return nullptr;
    layout.kind = static_cast<char>(*kind);
    const std::optional<std::uint32_t> width = Number(file, UINT32_MAX), height = Number(file, UINT32_MAX);
    std::optional<std::uint32_t> maxValue = 1;
    if (!layout.Bitmap()) maxValue = Number(file, kMaxValue);
    // A header it cannot read leaves the sides 0: a damaged picture.
    if (width && height && maxValue && *maxValue > 0) {
        layout.width = *width;
        layout.height = *height;
        layout.maxValue = *maxValue;
    }
    // One white-space byte ends the header of a raw raster.
    layout.rasterAt = file.Position() + (layout.Plain() ? 0 : 1);
    return std::make_unique<NetpbmDecoder>(read, size, layout);
}

}  // namespace velior
