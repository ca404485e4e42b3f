// The format and stored size read from a picture file's first bytes, on headers built byte by
// byte: the size limit is checked on these before any decoder opens the file.

#include "picture/picture_header.h"
#include "picture/picture_limits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace velior {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes ints so that character literals and values above 127, such as 0x89, can stand in one list
// without a narrowing error. The cast keeps the low 8 bits, so an entry above 255 would be cut
// silently: 0x4E20 has to be written as 0x4E, 0x20.
Bytes Of(std::initializer_list<int> bytes)
{
    Bytes out;
    for (int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

// The left side is taken by value and grown in place, so a chain of pieces extends one temporary
// and leaves named pieces such as jpegStart unchanged for the next row.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A literal passed here becomes a std::string that ends at its first NUL, so zero bytes have to
// come from Of or Bytes(n, 0) instead.
Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Serves the vector through the reader callback as a file would be read: the callback copies what
// exists at the offset and returns that count, which is short near the end and 0 past it. On the
// PNG cut to 18 bytes, a request for 24 bytes at offset 0 gets 18.
PictureHeader HeaderOf(const Bytes& file)
{
    return ReadPictureHeader([&file](std::uint64_t offset, std::uint8_t* buffer, std::size_t count) {
        // Has to come before the subtraction below, which is unsigned and would wrap to a huge
        // count for an offset past the end. The 0 is spelled as std::size_t because both returns
        // of the lambda must deduce the same type.
        if (offset >= file.size()) return std::size_t{0};
        const std::size_t got = std::min(count, static_cast<std::size_t>(file.size() - offset));
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(offset), got, buffer);
        return got;
    });
}

TEST(PictureHeaderTest, FormatAndSizeFromTheFirstBytes)
{
    // Width is 0x00004E20 = 20000. Height 0x80000001 does not fit a signed 32-bit int, so a reader
    // that went through one would fail here. Depth 8 with colour type 6 gives 4 components of 8
    // bits.
    const Bytes png = Of({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13}) + Text("IHDR") +
                      Of({0, 0, 0x4E, 0x20, 0x80, 0, 0, 1, 8, 6, 0, 0, 0});
    // The first 24 bytes are the signature, chunk length, type and both sides. Only the last five
    // header bytes are replaced, giving depth 16 and colour type 0, which is one component.
    const Bytes greyPng = Bytes(png.begin(), png.begin() + 24) + Of({16, 0, 0, 0, 0});
    // Fills the 14-byte file header, so the bytes a row appends start with the info header's own
    // size, 40 or 12, which decides how wide the side fields are.
    const Bytes bmpStart = Text("BM") + Bytes(12, 0);
    const Bytes jpegStart = Of({0xFF, 0xD8});
    // A segment's length counts its own two bytes: 6 is 2 plus the four letters, and 3 in the next
    // one is 2 plus a single byte. A wrong length would send the walk to the frame astray.
    const Bytes app0 = Of({0xFF, 0xE0, 0, 6}) + Text("JFIF");
    const Bytes dqt = Of({0xFF, 0xDB, 0, 3, 0});
    struct Case {
        const char* name;
        Bytes file;
        PictureHeader expected;
    };
    // GIF and BMP store their sides low byte first: 0x40, 0x01 is 320. The top-down BMP holds
    // height 0xFFFFFFE0, which is -32, and 32 is expected. JPEG frames give height before width:
    // 0x012C = 300, then 0x0320 = 800. The extra 0xFF before 0xC0 is a fill byte, and 0xC4 is a
    // table segment although its number lies among the frame markers. A row with a format but
    // sides of 0 expects the kind to be recognised without a size.
    const std::vector<Case> cases = {
        {"PNG, its sides as stored up to 2^32 - 1", png, {"png", 20000, 0x80000001, 4, 8}},
        {"PNG, 16-bit grey", greyPng, {"png", 20000, 0x80000001, 1, 16}},
        {"GIF87a", Text("GIF87a") + Of({0x40, 0x01, 0xC8, 0x00, 0xF0, 0, 0}), {"gif", 320, 200}},
        {"GIF89a", Text("GIF89a") + Of({0xFF, 0xFF, 0x01, 0x00, 0, 0, 0}), {"gif", 65535, 1}},
        {"BMP, 40-byte header", bmpStart + Of({40, 0, 0, 0, 0x40, 0, 0, 0, 0x20, 0, 0, 0}), {"bmp", 64, 32}},
        {"BMP stored top down", bmpStart + Of({40, 0, 0, 0, 0x40, 0, 0, 0, 0xE0, 0xFF, 0xFF, 0xFF}), {"bmp", 64, 32}},
        {"BMP, OS/2 header", bmpStart + Of({12, 0, 0, 0, 0x40, 0, 0x20, 0, 1, 0, 24, 0}), {"bmp", 64, 32}},
        {"JPEG, baseline after other segments",
         jpegStart + app0 + dqt + Of({0xFF, 0xFF, 0xC0, 0, 17, 8, 0x01, 0x2C, 0x03, 0x20, 3}) + Bytes(9, 0),
         {"jpeg", 800, 300}},
        {"JPEG, progressive", jpegStart + Of({0xFF, 0xC2, 0, 11, 8, 0, 32, 0, 64, 1}) + Bytes(3, 0), {"jpeg", 64, 32}},
        {"JPEG, its tables before the frame",
         jpegStart + Of({0xFF, 0xC4, 0, 3, 0, 0xFF, 0xC1, 0, 11, 8, 0, 2, 0, 3, 1}),
         {"jpeg", 3, 2}},
        {"JPEG, scan before any frame", jpegStart + Of({0xFF, 0xDA, 0, 2}) + Bytes(8, 0), {"jpeg", 0, 0}},
        {"JPEG, cut before its frame", jpegStart + app0 + Of({0xFF}) + Bytes(4, 0xFF), {"jpeg", 0, 0}},
        {"PNG cut in its header", Bytes(png.begin(), png.begin() + 18), {"png", 0, 0}},
        {"TGA, 24 bits", Of({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0x20, 0, 24, 0}), {"tga", 64, 32}},
        {"TGA, colour-mapped and compressed", Of({0, 1, 9, 0, 0, 2, 0, 24, 0, 0, 0, 0, 3, 0, 2, 0, 8, 0}),
         {"tga", 3, 2}},
        {"WBMP", Of({0, 0, 0x81, 0x00, 0x20, 0, 0, 0}), {"wbmp", 0, 0}},
        {"ICO", Of({0, 0, 1, 0, 1, 0, 16, 16}), {"ico", 0, 0}},
        {"TIFF, little-endian", Text("II") + Of({42, 0, 8, 0, 0, 0}), {"tiff", 0, 0}},
        {"TIFF, big-endian", Text("MM") + Of({0, 42, 0, 0, 0, 8}), {"tiff", 0, 0}},
        {"WebP", Text("RIFF") + Of({30, 0, 0, 0}) + Text("WEBPVP8L"), {"webp", 0, 0}},
        {"RIFF of another kind", Text("RIFF") + Of({30, 0, 0, 0}) + Text("WAVEfmt "), {"", 0, 0}},
        {"PPM", Text("P6\n3 2\n255\n") + Bytes(18, 0), {"ppm", 0, 0}},
        {"PBM, plain", Text("P1 # a comment\n"), {"pbm", 0, 0}},
        {"XBM", Text("#define logo_width 8\n#define logo_height 1\nstatic char logo_bits[] = {0x01};\n"),
         {"xbm", 0, 0}},
        {"XPM", Text("/* XPM */\nstatic char* logo[] = {\"1 1 1 1\", \"a c #000000\", \"a\"};\n"), {"xpm", 0, 0}},
        {"SVG after a byte order mark and a declaration",
         Of({0xEF, 0xBB, 0xBF}) + Text("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>"),
         {"svg", 0, 0}},
        {"SVGZ, by its gzip header", Of({0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3}), {"svgz", 0, 0}},
        {"MNG", Of({0x8A, 'M', 'N', 'G', '\r', '\n', 0x1A, '\n'}), {"mng", 0, 0}},
        {"HEIF, a phone's photo", Of({0, 0, 0, 24}) + Text("ftypheic") + Of({0, 0, 0, 0}) + Text("mif1heic"),
         {"heif", 0, 0}},
        {"an ISO media file of another kind", Of({0, 0, 0, 24}) + Text("ftypisom") + Bytes(12, 0), {"", 0, 0}},
        {"XML that is no SVG", Text("<?xml version=\"1.0\"?><html/>"), {"", 0, 0}},
        {"zeros", Bytes(64, 0), {"", 0, 0}},
        {"text", Text("Логотип для ЭККА"), {"", 0, 0}},
        {"shorter than any signature", Text("BM"), {"", 0, 0}},
        {"a short SVG", Text("<svg/>"), {"svg", 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureHeader header = HeaderOf(c.file);
        EXPECT_EQ(header.format, c.expected.format);
        EXPECT_EQ(header.width, c.expected.width);
        EXPECT_EQ(header.height, c.expected.height);
        // Rows that list only a format and sides are compared here too, against the defaults of
        // PictureHeader, so a reader that began to fill these two fields for JPEG would have to
        // update those rows.
        EXPECT_EQ(header.components, c.expected.components);
        EXPECT_EQ(header.bitsPerComponent, c.expected.bitsPerComponent);
    }
}

}  // namespace
}  // namespace velior

namespace velior {
namespace {

// The sides multiplied without overflow, whatever they are (the sanitizer run checks that).
TEST(PictureLimitsTest, PixelLimitHoldsForEverySize)
{
    struct Case {
        std::uint32_t width, height;
        bool exceeds;
    };
    // The rows close in on the limit from both sides: 12247 x 12247 is 149,989,009 pixels and
    // 15000 x 10001 is 150,015,000. For the largest sides a 32-bit product would wrap to 1 and
    // pass as tiny. A zero side makes the product 0, which is within the limit.
    const std::vector<Case> cases = {
        {12000, 8000, false},           // 96 megapixels: must decode
        {12247, 12247, false},          // just under 150
        {15000, 10001, true},           // just over
        {16384, 16384, true},           // the usual bomb
        {0xFFFFFFFF, 0xFFFFFFFF, true},  // the largest a header can claim
        {0xFFFFFFFF, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(ExceedsPixelLimit(c.width, c.height), c.exceeds);
    }
    // The three checks cover the floor for a picture with no known size, the proportional range
    // between, and the cap at the pixel limit, where sides this large must not overflow.
    EXPECT_EQ(StructureReadLimit(0, 0), kMinStructureReadBytes);
    EXPECT_EQ(StructureReadLimit(10000, 10000), 400'000'000u);  // 4 bytes a pixel
    EXPECT_EQ(StructureReadLimit(0xFFFFFFFF, 0xFFFFFFFF), kMaxPicturePixels * 4);
}

// The decoded picture at 4 bytes a pixel, and 128 bytes a block of every component where the
// decoder keeps all coefficients; blocks as libjpeg lays them out (whole multiples of a component's
// sampling factors).
TEST(PictureLimitsTest, JpegDecodeEstimate)
{
    using S = JpegFrame::Sampling;
    const std::vector<S> yuv420 = {{2, 2}, {1, 1}, {1, 1}};
    const std::vector<S> yuv444 = {{1, 1}, {1, 1}, {1, 1}};
    const std::vector<S> cmyk = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
    struct Case {
        const char* name;
        JpegFrame frame;
        std::uint64_t bytes;
        bool refused;
    };
    // For 6000 x 4000 at 4:2:0, luma is 750 x 500 blocks, at 128 bytes 48,000,000; each chroma is
    // 375 x 250 blocks, 12,000,000. At 12000 x 8000 the sampling alone decides: 672,000,000 bytes
    // in total at 4:2:0 fit the budget, 960,000,000 at 4:4:4 do not.
    const std::vector<Case> cases = {
        {"24 Mp photo, sequential", {6000, 4000, yuv420, false}, 96'000'000, false},
        {"24 Mp photo, progressive", {6000, 4000, yuv420, true}, 96'000'000 + 48'000'000 + 2 * 12'000'000, false},
        {"96 Mp photo, progressive 4:2:0", {12000, 8000, yuv420, true}, 384'000'000 + 288'000'000, false},
        {"96 Mp photo, progressive 4:4:4", {12000, 8000, yuv444, true}, 384'000'000 + 576'000'000, true},
        {"144 Mp CMYK, sequential", {12000, 12000, cmyk, false}, 576'000'000, false},
        {"144 Mp CMYK, progressive", {12000, 12000, cmyk, true}, 576'000'000 + 4 * 288'000'000, true},
        // 17 x 9 at 4:2:0: luma 3 x 2 blocks, rounded to 4 x 2; each chroma 2 x 1.
        {"sides no multiple of a block", {17, 9, yuv420, true}, 17 * 9 * 4 + (8 + 2 + 2) * 128, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JpegDecodeBytes(c.frame), c.bytes);
        // Strictly greater, so an estimate equal to the budget is accepted, matching the <= in the
        // header-based test below.
        EXPECT_EQ(JpegDecodeBytes(c.frame) > kMaxDecodeBytes, c.refused);
    }
}

// What decoding takes, from the header, as each platform's decoder holds the picture: the pictures
// that must decode fit the budget, a deep picture far below the pixel limit does not, and no size
// overflows.
TEST(PictureLimitsTest, DecodeMemoryFromTheHeader)
{
    constexpr std::uint64_t kMegabyte = std::uint64_t{1} << 20;
    constexpr DecoderCopy kQt = DecoderCopy::BECOMES_RASTER, kWic = DecoderCopy::KEPT_BESIDE;
    struct Case {
        const char* name;
        DecoderCopy copy;
        std::uint32_t width, height;
        unsigned components, bits;
        std::uint64_t bytes;
        bool taken;
    };
    // With BECOMES_RASTER, 8-bit colour costs 4 bytes a pixel and 16-bit colour 8, while grey adds
    // its own copy to the raster: 4 + 1 or 4 + 2. With KEPT_BESIDE the frame is always added: 4 +
    // 3 for the 96 MP photo, 4 + 8 for 16-bit colour. Zero components and bits count as the 4-byte
    // raster alone. The largest sides expect UINT64_MAX, a saturated result, since a wrapped one
    // could land under the budget.
    const std::vector<Case> cases = {
        {"96 MP photo, 8-bit colour", kQt, 12000, 8000, 3, 8, 384'000'000, true},
        {"150 MP, colour and alpha", kQt, 15000, 10000, 4, 8, 600'000'000, true},
        {"150 MP, 8-bit grey: converted beside its own copy", kQt, 15000, 10000, 1, 8, 750'000'000, true},
        {"100 MP, 16-bit colour", kQt, 10000, 10000, 4, 16, 800'000'000, true},
        {"100 MP, 16-bit grey", kQt, 10000, 10000, 1, 16, 600'000'000, true},
        {"134 MP, 16-bit colour", kQt, 11600, 11600, 4, 16, 1'076'480'000, false},
        {"storage not told: 8-bit colour", kQt, 15000, 10000, 0, 0, 600'000'000, true},
        {"WIC: 96 MP photo, its frame kept beside", kWic, 12000, 8000, 3, 8, 672'000'000, true},
        {"WIC: 64 MP, 16-bit colour", kWic, 8000, 8000, 4, 16, 768'000'000, true},
        {"WIC: 100 MP, 16-bit colour", kWic, 10000, 10000, 4, 16, 1'200'000'000, false},
        {"WIC: storage not told, the raster alone", kWic, 15000, 10000, 0, 0, 600'000'000, true},
        {"the largest a header can claim", kQt, 0xFFFFFFFF, 0xFFFFFFFF, 4, 16, UINT64_MAX, false},
        {"the largest a header can claim, WIC", kWic, 0xFFFFFFFF, 0xFFFFFFFF, 4, 16, UINT64_MAX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t bytes = EstimatedDecodeBytes(c.width, c.height, c.components, c.bits, c.copy);
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(bytes <= kMaxDecodeBytes, c.taken);
    }
    // Pins the budget at 805,306,368 bytes. The 800,000,000-byte row passes by a small margin, so
    // lowering the constant even slightly would change which pictures are taken.
    EXPECT_EQ(kMaxDecodeBytes, 768 * kMegabyte);
}

}  // namespace
}  // namespace velior
