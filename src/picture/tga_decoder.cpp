// TGA: colour-mapped, true-colour and grey pictures, each plain or run-length encoded, at 8, 15, 16,
// 24 and 32 bits a pixel, stored bottom up or top down, left to right or the other way.

#include <array>
#include <new>
#include <vector>

#include "picture/byte_stream.h"
#include "picture/own_decoders.h"

namespace velior {
namespace {

// Turns a TGA file, read through a caller's callback, into a top-down raster of ARGB pixels.
// OpenTgaDecoder parses the fixed header into a TgaLayout and hands it to a TgaDecoder, which can
// report the format and size from the layout alone. Decode then walks the file strictly in
// sequence: past the header and id field, through the colour map, then the pixels, unpacking run
// packets on the way. Each value becomes a colour in Pixel and gets its position from Place. Input
// that ends early makes the whole decode fail as damaged, so no partial picture is returned.
constexpr std::size_t kHeaderSize = 18;
constexpr std::uint8_t kTopDown = 0x20;
constexpr std::uint8_t kRightToLeft = 0x10;
constexpr std::uint8_t kAlphaBits = 0x0F;
constexpr std::uint8_t kRunPacket = 0x80;
constexpr Argb kOpaque = 0xFF000000;

enum Kind : std::uint8_t { MAPPED = 1, COLOUR = 2, GREY = 3 };
constexpr std::uint8_t kRunLength = 8;  // added to the kind

std::uint32_t Le16(const std::uint8_t* p)
{
    return p[0] | static_cast<std::uint32_t>(p[1]) << 8;
}

// A stored colour value (little-endian, 15 to 32 bits) as ARGB. 15 and 16 bits: 5 each of blue,
// green, red from the lowest bit; the top bit of 16 and the fourth byte of 32 are alpha only when
// the header says the pixels carry alpha.
Argb Colour(const std::uint8_t* p, unsigned bits, bool alpha)
{
    switch (bits) {
        case 15:
        case 16: {
            const std::uint32_t v = Le16(p);
            // Widens 5 bits to 8 by repeating the top three bits below, so that both ends of the
            // range are reached: 31 gives 248 + 7 = 255, 16 gives 128 + 4 = 132, and 0 stays 0.
            const auto five = [](std::uint32_t c) { return (c << 3) | (c >> 2); };
            const Argb a = alpha && bits == 16 && (v & 0x8000) == 0 ? 0 : kOpaque;
            return a | five((v >> 10) & 0x1F) << 16 | five((v >> 5) & 0x1F) << 8 | five(v & 0x1F);
        }
        case 24:
            return kOpaque | static_cast<Argb>(p[2]) << 16 | static_cast<Argb>(p[1]) << 8 | p[0];
        case 32:
            return (alpha ? static_cast<Argb>(p[3]) << 24 : kOpaque) | static_cast<Argb>(p[2]) << 16 |
                   static_cast<Argb>(p[1]) << 8 | p[0];
        default:
            return kOpaque;
    }
}

struct TgaLayout {
    std::uint8_t idLength = 0;
    bool hasMap = false;
    Kind kind = COLOUR;
    bool runLength = false;
    unsigned mapFirst = 0, mapLength = 0, mapBits = 0;
    unsigned width = 0, height = 0, bits = 0;
    std::uint8_t descriptor = 0;

    // Accepts just the depths that Colour and Pixel handle. None exceeds 32 bits, which is what
    // lets Decode read a map entry or a pixel into a four-byte buffer; a new depth has to keep to
    // that.
    bool Valid() const
    {
        const bool mapBitsKnown = mapBits == 15 || mapBits == 16 || mapBits == 24 || mapBits == 32;
        if (hasMap && !mapBitsKnown) return false;  // a map is read whatever the kind
        switch (kind) {
            case MAPPED:
                return hasMap && mapLength > 0 && (bits == 8 || bits == 16);
            case COLOUR:
                return bits == 15 || bits == 16 || bits == 24 || bits == 32;
            case GREY:
                return bits == 8 || bits == 16;  // 16: grey and alpha
        }
        // Reached when the header's type byte matched none of the enumerators, since the cast in
        // OpenTgaDecoder lets any value through.
        return false;
    }
};

class TgaDecoder : public PictureDecoder {
public:
    TgaDecoder(const ReadFileAt& read, std::uint64_t size, const TgaLayout& layout)
        : read(read), size(size), layout(layout)
    {
    }

    PictureHeader Header() const override
    {
        const unsigned components = layout.kind == COLOUR ? (layout.bits == 32 ? 4 : 3) : layout.bits / 8;
        return {"tga", layout.width, layout.height, layout.kind == MAPPED ? 1 : components,
                layout.kind == COLOUR && layout.bits < 24 ? 5u : 8u};
    }

    DecodedPicture Decode() override
    {
        // A zero size is also how OpenTgaDecoder marks a header it refused, so nothing below runs
        // with an unchecked layout.
        if (layout.width == 0 || layout.height == 0) return {PICTURE_DAMAGED, {}};
        ByteStream file(read, size, kHeaderSize + layout.idLength);
        const bool alpha = (layout.descriptor & kAlphaBits) != 0;
        std::vector<Argb> map;
        // The map lies before the pixels, so it has to be read even for a kind that doesn't use
        // it; otherwise the stream would stand at the wrong place.
        if (layout.hasMap) {
            // Rounded up to whole bytes: 15 bits take 2, as 16 do.
            const unsigned entryBytes = (layout.mapBits + 7) / 8;
            std::array<std::uint8_t, 4> entry{};
            for (unsigned i = 0; i < layout.mapLength; ++i) {
                if (!file.Take(entry.data(), entryBytes)) return {PICTURE_DAMAGED, {}};
                map.push_back(Colour(entry.data(), layout.mapBits, alpha));
            }
        }
        const std::size_t count = std::size_t{layout.width} * layout.height;
        std::shared_ptr<Argb[]> pixels(new (std::nothrow) Argb[count]);
        if (!pixels) return {PICTURE_TOO_LARGE, {}, {.width = layout.width, .height = layout.height}};

        const unsigned pixelBytes = (layout.bits + 7) / 8;
        std::array<std::uint8_t, 4> value{};
        unsigned repeat = 0;  // pixels of the current packet still to come
        bool run = false;
        for (std::size_t i = 0; i < count; ++i) {
            if (layout.runLength && repeat == 0) {
                const std::optional<std::uint8_t> packet = file.Byte();
                if (!packet) return {PICTURE_DAMAGED, {}};
                run = (*packet & kRunPacket) != 0;
                // The low seven bits hold the count less one: 0x83 is a run of 4 pixels sharing
                // one value, 0x03 is 4 pixels with a value each. Packets are counted over the
                // whole picture, so one may cross a row's end, and one reaching past the last
                // pixel is cut there.
                repeat = (*packet & ~kRunPacket) + 1u;
                if (run && !file.Take(value.data(), pixelBytes)) return {PICTURE_DAMAGED, {}};
            }
            // In a run, value still holds what was read with the packet byte. Plain pictures never
            // set run, so they read a value here for every pixel.
            if (!run && !file.Take(value.data(), pixelBytes)) return {PICTURE_DAMAGED, {}};
            if (repeat > 0) --repeat;
            Argb argb = 0;
            if (!Pixel(value.data(), map, alpha, argb)) return {PICTURE_DAMAGED, {}};
            pixels[Place(i)] = argb;
        }
        // Taken before the pointer is moved into the Raster, which leaves pixels empty.
        const Argb* start = pixels.get();
        return {PICTURE_DECODED, Raster(std::move(pixels), start, static_cast<int>(layout.width),
                                        static_cast<int>(layout.height), std::ptrdiff_t{4} * layout.width)};
    }

private:
    bool Pixel(const std::uint8_t* p, const std::vector<Argb>& map, bool alpha, Argb& argb) const
    {
        switch (layout.kind) {
            case MAPPED: {
                const unsigned index = layout.bits == 8 ? p[0] : Le16(p);
                // The lower bound is tested first because the unsigned subtraction would wrap.
                // With mapFirst 16 and 4 entries, index 18 finds map[2], while 15 and 20 are
                // refused.
                if (index < layout.mapFirst || index - layout.mapFirst >= map.size()) return false;
                argb = map[index - layout.mapFirst];
                return true;
            }
            case COLOUR:
                argb = Colour(p, layout.bits, alpha);
                return true;
            case GREY:
                argb = (layout.bits == 16 ? static_cast<Argb>(p[1]) << 24 : kOpaque) | p[0] * 0x010101u;
                return true;
        }
        return false;
    }

    // Where the i-th stored pixel stands in the top-down, left-to-right raster.
    std::size_t Place(std::size_t i) const
    {
        // For a picture 4 wide and 3 high with neither flag set, pixel 0 goes to row 2, place 8;
        // with kRightToLeft it goes to place 11.
        std::size_t x = i % layout.width, y = i / layout.width;
        if ((layout.descriptor & kTopDown) == 0) y = layout.height - 1 - y;
        if ((layout.descriptor & kRightToLeft) != 0) x = layout.width - 1 - x;
        return y * layout.width + x;
    }

    // Held by reference: the caller's callback must outlive the decoder, as Decode reads through
    // it later.
    const ReadFileAt& read;
    const std::uint64_t size;
    const TgaLayout layout;
};

}  // namespace

std::unique_ptr<PictureDecoder> OpenTgaDecoder(const ReadFileAt& read, std::uint64_t size)
{
    std::array<std::uint8_t, kHeaderSize> h{};
    if (read(0, h.data(), h.size()) != h.size()) return nullptr;
    TgaLayout layout;
    layout.idLength = h[0];
    layout.hasMap = h[1] == 1;
    // The run-length bit is stripped to leave the kind: type 10 becomes COLOUR with runLength set.
    layout.kind = static_cast<Kind>(h[2] & ~kRunLength);
    layout.runLength = (h[2] & kRunLength) != 0;
    layout.mapFirst = Le16(&h[3]);
    layout.mapLength = Le16(&h[5]);
    layout.mapBits = h[7];
    layout.width = Le16(&h[12]);
    layout.height = Le16(&h[14]);
    layout.bits = h[16];
    layout.descriptor = h[17];
    // The header reader took it for a TGA: one it does not know is a damaged one.
    if (!layout.Valid() || layout.width == 0 || layout.height == 0) layout.width = layout.height = 0;
    return std::make_unique<TgaDecoder>(read, size, layout);
}

}  // namespace velior
