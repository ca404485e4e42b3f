// The structure walks that find a picture file cut short, on files built byte by byte: the layouts
// that the decoding tests' writers do not make, reads that cross the walk's chunks, and the files
// that are left to the decoder.

#include "picture/file_end.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace velior {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Append(Bytes& out, std::initializer_list<int> bytes)
{
    for (int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
}

void Le(Bytes& out, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void Be32(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void Text(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
}

// A BMP with a 40-byte header; height negative for rows stored top-down.
Bytes Bmp(int width, int height, int bitsPerPixel, std::uint32_t compression, std::uint32_t imageSize,
          std::size_t pixelBytes)
{
    Bytes out;
    Text(out, "BM");
    Le(out, 0, 4);  // the file size field, which the walk does not trust
    Le(out, 0, 4);
    Le(out, 54, 4);
    Le(out, 40, 4);
    Le(out, static_cast<std::uint32_t>(width), 4);
    Le(out, static_cast<std::uint32_t>(height), 4);
    Le(out, 1, 2);
    Le(out, static_cast<std::uint32_t>(bitsPerPixel), 2);
    Le(out, compression, 4);
    Le(out, imageSize, 4);
    out.resize(out.size() + 16, 0);  // resolution and palette counts
    out.resize(out.size() + pixelBytes, 0x5A);
    return out;
}

// A GIF89a of two frames: a global palette, an extension before each frame, the second frame with
// a palette of its own and dataBlocks full sub-blocks of data each.
Bytes Gif(int dataBlocks)
{
    Bytes out;
    Text(out, "GIF89a");
    Append(out, {4, 0, 4, 0, 0x80, 0, 0});  // 4 x 4, a palette of two colours
    out.resize(out.size() + 6, 0x33);
    for (int frame = 0; frame < 2; ++frame) {
        Append(out, {0x21, 0xF9, 4, 0, 10, 0, 0, 0});  // graphic control extension
        Append(out, {0x2C, 0, 0, 0, 0, 4, 0, 4, 0, frame == 1 ? 0x80 : 0});
        if (frame == 1) out.resize(out.size() + 6, 0x44);
        out.push_back(2);  // LZW code size
        for (int block = 0; block < dataBlocks; ++block) {
            out.push_back(255);
            out.resize(out.size() + 255, 0x3B);  // trailer bytes inside data are data
        }
        out.push_back(0);
    }
    out.push_back(0x3B);
    return out;
}

Bytes PngChunk(const std::string& type, std::size_t length)
{
    Bytes out;
    Be32(out, static_cast<std::uint32_t>(length));
    Text(out, type);
    out.resize(out.size() + length + 4, 0x49);  // data and a check value the walk does not read
    return out;
}

Bytes Png(bool withEnd)
{
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Bytes& chunk : {PngChunk("IHDR", 13), PngChunk("IDAT", 70000), PngChunk("IDAT", 100)})
        out.insert(out.end(), chunk.begin(), chunk.end());
    if (withEnd) {
        const Bytes end = PngChunk("IEND", 0);
        out.insert(out.end(), end.begin(), end.end());
    }
    return out;
}

Bytes Cut(Bytes bytes, std::size_t shorter)
{
    bytes.resize(bytes.size() - shorter);
    return bytes;
}

Bytes Then(Bytes bytes, const Bytes& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
    return bytes;
}

// chunkBytes 0: the walk's own 64 KB chunks.
bool CutShort(std::string_view format, const Bytes& file, std::uint64_t readLimit = UINT64_MAX,
              std::uint64_t* read = nullptr, std::size_t chunkBytes = 0)
{
    std::uint64_t ignored = 0;
    std::uint64_t& total = read != nullptr ? *read : ignored;
    const ReadFileAt reader = [&file, &total](std::uint64_t offset, std::uint8_t* buffer, std::size_t count) {
        if (offset >= file.size()) return std::size_t{0};
        const auto got = static_cast<std::size_t>(std::min<std::uint64_t>(count, file.size() - offset));
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(offset), got, buffer);
        total += got;
        return got;
    };
    return chunkBytes == 0 ? IsCutShort(format, reader, readLimit) : IsCutShort(format, reader, readLimit, chunkBytes);
}

// The oldest BMP header (12 bytes): sides of 16 bits, unsigned, 1 bit a pixel.
Bytes CoreBmp(std::uint16_t width, std::uint16_t height, std::size_t pixelBytes)
{
    Bytes out;
    Text(out, "BM");
    Le(out, 0, 4);
    Le(out, 0, 4);
    Le(out, 14 + 12 + 6, 4);
    Le(out, 12, 4);
    Le(out, width, 2);
    Le(out, height, 2);
    Le(out, 1, 2);
    Le(out, 1, 2);
    Append(out, {0, 0, 0, 255, 255, 255});  // the palette
    out.resize(out.size() + pixelBytes, 0x55);
    return out;
}

TEST(FileEnd, WholeAndCutShortFiles)
{
    struct Case {
        const char* name;
        const char* format;
        Bytes file;
        bool cutShort;
    };
    const Bytes rowsTopDown = Bmp(10, -3, 24, 0, 0, 32 * 3);  // rows of 30 bytes padded to 32
    const Bytes gif = Gif(300);                               // past two 64 KiB chunks of the walk
    const Bytes pngWithTail = Then(Png(true), {'e', 'n', 'd'});
    const Bytes coreWide = CoreBmp(40000, 2, 5000 * 2);  // rows of 40000 bits
    const Bytes coreTall = CoreBmp(8, 40000, 4 * 40000);
    // clang-format off
    const std::vector<Case> cases = {
        {"BMP stored top-down", "bmp", rowsTopDown, false},
        {"BMP top-down without the last row's padding", "bmp", Cut(rowsTopDown, 1), true},
        {"BMP RLE shorter than its compressed size", "bmp", Bmp(10, 3, 8, 1, 100, 99), true},
        {"BMP RLE without a compressed size: the decoder judges", "bmp", Bmp(10, 3, 8, 1, 0, 5), false},
        {"BMP of a compression the walk does not know", "bmp", Bmp(10, 3, 24, 4, 0, 5), false},
        {"BMP cut inside its header", "bmp", Cut(Bmp(10, 3, 24, 0, 0, 96), 96 + 20), true},
        {"BMP, old header, wider than 32767", "bmp", coreWide, false},
        {"BMP, old header, wider than 32767, cut short", "bmp", Cut(coreWide, 1), true},
        {"BMP, old header, taller than 32767, cut short", "bmp", Cut(coreTall, 4 * 10000), true},
        {"GIF with extensions, a local palette and long data", "gif", gif, false},
        {"GIF without its trailer", "gif", Cut(gif, 1), true},
        {"GIF cut inside the second frame's data", "gif", Cut(gif, 1000), true},
        {"GIF with a block of an unknown kind: the decoder judges", "gif", Then(Cut(Gif(1), 1), {0x99}), false},
        {"PNG with bytes after its end chunk", "png", pngWithTail, false},
        {"PNG without its end chunk", "png", Png(false), true},
        {"PNG without the end chunk's last byte", "png", Cut(Png(true), 1), true},
        {"PNG with a chunk that has no name: the decoder judges", "png", Then(Png(false), Bytes(12, 0)), false},
        {"XBM without a size: the decoder judges", "xbm", Bytes{'{', '0', 'x', '}'}, false},
        {"a format its decoder judges", "tiff", Bytes{'I', 'I', 42, 0}, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CutShort(c.format, c.file), c.cutShort);
        // The same verdict wherever the edges of the walk's chunks fall.
        for (const std::size_t chunk : {1, 7, 256}) {
            EXPECT_EQ(CutShort(c.format, c.file, UINT64_MAX, nullptr, chunk), c.cutShort) << "chunks of " << chunk;
        }
    }
}

// A walk that would read past its limit stops there and counts the file as cut short, so that a
// giant file (here zeros after a JPEG's scan, or GIF data without end) is judged after a bounded read.
TEST(FileEnd, WalkReadsNoMoreThanItsLimit)
{
    constexpr std::uint64_t kLimit = 200 * 1024;
    Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xDA, 0, 2};
    jpeg.resize(4 << 20, 0);
    const Bytes gif = Gif(3000);
    for (const auto& [format, file] : {std::pair{"jpeg", jpeg}, std::pair{"gif", gif}}) {
        SCOPED_TRACE(format);
        ASSERT_GT(file.size(), kLimit);
        std::uint64_t read = 0;
        EXPECT_TRUE(CutShort(format, file, kLimit, &read));
        EXPECT_LE(read, kLimit + 16);  // the header's few bytes beside the walk's chunks
        EXPECT_EQ(CutShort(format, file), format == std::string_view("jpeg"));
    }
}

}  // namespace
}  // namespace velior
