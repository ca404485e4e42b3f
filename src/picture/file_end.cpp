#include "picture/file_end.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "picture/jpeg_end.h"

namespace velior {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

// The file read front to back in chunks, with skips that need not read what they pass over.
class Cursor {
public:
    Cursor(const ReadFileAt& read, std::uint64_t limit, std::size_t chunk) : read(read), chunk(chunk), unread(limit) {}

    // The next byte; nullopt at the end of the file.
    std::optional<std::uint8_t> Byte()
    {
        if (at == buffered.size() && !Load(start + buffered.size())) return std::nullopt;
        return buffered[at++];
    }

    // False when the file ends before count bytes.
    bool Take(std::uint8_t* out, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            const std::optional<std::uint8_t> byte = Byte();
            if (!byte) return false;
            out[i] = *byte;
        }
        return true;
    }

    // False when the file ends before the skipped bytes do.
    bool Skip(std::uint64_t count)
    {
        if (count <= buffered.size() - at) {
            at += static_cast<std::size_t>(count);
            return true;
        }
        // The last skipped byte starts the next chunk: that it exists is what the skip proves.
        if (!Load(start + at + count - 1)) return false;
        at = 1;
        return true;
    }

    // True when the file holds at least size bytes.
    bool Reaches(std::uint64_t size) const
    {
        std::uint8_t last = 0;
        return size == 0 || read(size - 1, &last, 1) == 1;
    }

    // Hands the rest of the file to feed chunk by chunk, as long as feed returns true.
    template <typename Feed>
    void Stream(Feed feed)
    {
        while (at < buffered.size() || Load(start + buffered.size())) {
            const std::size_t from = at;
            at = buffered.size();
            if (!feed(buffered.data() + from, buffered.size() - from)) return;
        }
    }

private:
    // Past the read limit the file counts as ended.
    bool Load(std::uint64_t offset)
    {
        const std::size_t wanted = unread < chunk ? static_cast<std::size_t>(unread) : chunk;
        buffered.resize(wanted);
        buffered.resize(read(offset, buffered.data(), wanted));
        unread -= buffered.size();
        start = offset;
        at = 0;
        return !buffered.empty();
    }

    const ReadFileAt& read;
    const std::size_t chunk;
    std::vector<std::uint8_t> buffered;
    std::size_t at = 0;
    std::uint64_t start = 0;  // the file offset of buffered[0]
    std::uint64_t unread;     // what may still be read before the limit
};

std::uint32_t Le16(const std::uint8_t* p)
{
    return p[0] | static_cast<std::uint32_t>(p[1]) << 8;
}

std::uint32_t Le32(const std::uint8_t* p)
{
    return Le16(p) | Le16(p + 2) << 16;
}

std::uint32_t Be32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

bool BmpCutShort(Cursor& file)
{
    constexpr std::size_t kFileHeader = 14;
    constexpr std::uint32_t kCoreHeader = 12;  // the oldest header: unsigned 16-bit sizes, no compression
    constexpr std::uint32_t kInfoHeader = 40;
    enum : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

    std::uint8_t header[kFileHeader + kInfoHeader] = {};
    if (!file.Take(header, kFileHeader + 4)) return true;
    const std::uint32_t pixelOffset = Le32(header + 10);
    const std::uint32_t infoSize = Le32(header + kFileHeader);
    const std::uint32_t infoRead = infoSize < kInfoHeader ? infoSize : kInfoHeader;
    if (infoRead < kCoreHeader) return false;
    if (!file.Take(header + kFileHeader + 4, infoRead - 4)) return true;

    const std::uint8_t* info = header + kFileHeader;
    std::int64_t width, height;
    std::uint32_t bitsPerPixel, compression = kRgb, imageSize = 0;
    if (infoSize == kCoreHeader) {
        // The old header's sides are unsigned 16-bit: rows always stand bottom up.
        width = Le16(info + 4);
        height = Le16(info + 6);
        bitsPerPixel = Le16(info + 10);
    } else {
        width = static_cast<std::int32_t>(Le32(info + 4));
        height = static_cast<std::int32_t>(Le32(info + 8));
        bitsPerPixel = Le16(info + 14);
        if (infoRead >= 20) compression = Le32(info + 16);
        if (infoRead >= 24) imageSize = Le32(info + 20);
    }
    if (width <= 0 || height == 0 || bitsPerPixel == 0) return false;
    const auto rows = static_cast<std::uint64_t>(height < 0 ? -height : height);

    std::uint64_t pixelBytes = 0;
    switch (compression) {
        case kRgb:
        case kBitFields:
        case kAlphaBitFields:
            // Every row is padded to a multiple of four bytes, the last one too.
            pixelBytes = (static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32 * 4 * rows;
            break;
        case kRle8:
        case kRle4:
            pixelBytes = imageSize;  // 0 when the writer left it out: then the decoder alone judges
            break;
        default:
            return false;
    }
    return pixelBytes != 0 && !file.Reaches(pixelOffset + pixelBytes);
}

// Sub-blocks up to the empty one that ends them; false when the file ends first.
bool SkipGifSubBlocks(Cursor& file)
{
    for (;;) {
        const std::optional<std::uint8_t> size = file.Byte();
        if (!size) return false;
        if (*size == 0) return true;
        if (!file.Skip(*size)) return false;
    }
}

bool GifCutShort(Cursor& file)
{
    constexpr std::uint8_t kExtension = 0x21;
    constexpr std::uint8_t kImage = 0x2C;
    constexpr std::uint8_t kTrailer = 0x3B;
    constexpr std::uint8_t kHasPalette = 0x80;
    const auto paletteBytes = [](std::uint8_t flags) { return 3u << ((flags & 7u) + 1u); };

    std::uint8_t screen[13];  // signature and logical screen descriptor
    if (!file.Take(screen, sizeof screen)) return true;
    if ((screen[10] & kHasPalette) != 0 && !file.Skip(paletteBytes(screen[10]))) return true;
    for (;;) {
        const std::optional<std::uint8_t> block = file.Byte();
        if (!block) return true;
        switch (*block) {
            case kTrailer:
                return false;
            case kExtension:
                if (!file.Byte() || !SkipGifSubBlocks(file)) return true;  // its label, then its data
                break;
            case kImage: {
                std::uint8_t descriptor[9];
                if (!file.Take(descriptor, sizeof descriptor)) return true;
                if ((descriptor[8] & kHasPalette) != 0 && !file.Skip(paletteBytes(descriptor[8]))) return true;
                if (!file.Byte() || !SkipGifSubBlocks(file)) return true;  // the code size, then the data
                break;
            }
            default:
                return false;  // not a GIF block: the decoder judges
        }
    }
}

bool PngCutShort(Cursor& file)
{
    constexpr std::size_t kSignature = 8;
    constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFF;
    constexpr std::size_t kChunkCrc = 4;

    if (!file.Skip(kSignature)) return true;
    for (;;) {
        std::uint8_t chunk[8];  // length and type
        if (!file.Take(chunk, sizeof chunk)) return true;
        const std::uint32_t length = Be32(chunk);
        const bool named = std::all_of(chunk + 4, chunk + 8, [](std::uint8_t c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        });
        if (length > kMaxChunkLength || !named) return false;
        if (!file.Skip(std::uint64_t{length} + kChunkCrc)) return true;
        if (std::string_view(reinterpret_cast<const char*>(chunk + 4), 4) == "IEND") return false;
    }
}

bool JpegCutShort(Cursor& file)
{
    JpegEndScanner scanner;
    file.Stream([&](const std::uint8_t* data, std::size_t count) {
        scanner.Feed(data, count);
        return scanner.Result() == JpegEndScanner::JPEG_TRUNCATED;  // still under way
    });
    return scanner.Result() == JpegEndScanner::JPEG_TRUNCATED;
}

// The number after "<name>_<field>" in the #define lines; 0 when there is none.
std::uint64_t XbmDefine(const std::string& header, const std::string& field)
{
    const std::size_t name = header.find("_" + field);
    if (name == std::string::npos) return 0;
    std::size_t at = name + field.size() + 1;
    while (at < header.size() && (header[at] == ' ' || header[at] == '\t')) ++at;
    std::uint64_t value = 0;
    for (; at < header.size() && header[at] >= '0' && header[at] <= '9' && value < (1u << 30); ++at)
        value = value * 10 + static_cast<std::uint64_t>(header[at] - '0');
    return value;
}

bool XbmCutShort(Cursor& file)
{
    constexpr std::size_t kMaxHeader = 64 * 1024;
    std::string header;
    std::optional<std::uint64_t> needed;  // hex values the picture asks for, once the brace came
    std::uint64_t values = 0;
    char previous = 0;
    bool closed = false;
    bool unfollowed = false;
    file.Stream([&](const std::uint8_t* data, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const auto c = static_cast<char>(data[i]);
            if (!needed) {
                if (c != '{') {
                    header.push_back(c);
                    if (header.size() > kMaxHeader) return !(unfollowed = true);
                    continue;
                }
                const std::uint64_t width = XbmDefine(header, "width");
                const std::uint64_t height = XbmDefine(header, "height");
                if (width == 0 || height == 0) return !(unfollowed = true);
                needed = (width + 7) / 8 * height;
            } else if (c == '}') {
                return !(closed = true);
            } else if ((c == 'x' || c == 'X') && previous == '0') {
                ++values;
            }
            previous = c;
        }
        return true;
    });
    return !unfollowed && (!closed || values < *needed);
}

}  // namespace

bool IsCutShort(std::string_view format, const ReadFileAt& read, std::uint64_t readLimit)
{
    return IsCutShort(format, read, readLimit, kChunk);
}

bool IsCutShort(std::string_view format, const ReadFileAt& read, std::uint64_t readLimit, std::size_t chunkBytes)
{
    Cursor file(read, readLimit, chunkBytes);
    if (format == "bmp") return BmpCutShort(file);
    if (format == "gif") return GifCutShort(file);
    if (format == "png") return PngCutShort(file);
    if (format == "jpeg") return JpegCutShort(file);
    if (format == "xbm") return XbmCutShort(file);
    return false;
}

}  // namespace velior
