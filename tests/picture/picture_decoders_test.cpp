// The platform's decoder (the Qt readers on Linux, WIC on Windows) on the same picture files, made
// by scripts/make_picture_fixtures.py: both must give the same pixels, the same dots and the same
// refusals, and write a dots PNG that comes back exact.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "picture/dots_file.h"
#include "picture/picture_file.h"
#include "picture/picture_filters.h"
#include "picture/picture_logo.h"
#include "platform/read_only_file.h"
#include "platform/utf8_path.h"
#include "hostile_pictures.h"
#include "support/temp_folder.h"
#include "support/wine_version.h"

namespace velior {
namespace {

constexpr int kBlockSize = 8;
constexpr int kPatternWidth = 64;
constexpr int kPatternHeight = 32;
constexpr int kThreshold = 127;
#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif
constexpr bool kSvgDecoded = !kWindows;  // WIC has no SVG decoder

// The pattern every pattern*.* file holds.
bool PatternIsBlack(int x, int y)
{
    const int bx = x / kBlockSize, by = y / kBlockSize;
    return (bx * 3 + by * 5) % 7 < 3;
}

Raster PatternRaster()
{
    std::vector<Argb> pixels;
    for (int y = 0; y < kPatternHeight; ++y)
        for (int x = 0; x < kPatternWidth; ++x) pixels.push_back(PatternIsBlack(x, y) ? 0xFF000000 : 0xFFFFFFFF);
    return Raster::FromPixels(pixels, kPatternWidth, kPatternHeight);
}

std::string Bytes(const std::string& path)
{
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PictureDecodersTest : public ::testing::Test {
protected:
    // A fixture file, as the program holds paths.
    static std::string Fixture(const std::string& name) { return VELIOR_TEST_DATA "/pictures/" + name; }

    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::string path = folder.Utf8(name);
        std::ofstream(PathFromUtf8(path), std::ios::binary) << bytes;
        return path;
    }

    test::TempFolder folder{"velior-картинки"};
};

TEST_F(PictureDecodersTest, EveryFlavourOfThePatternGivesItsDots)
{
    std::vector<const char*> names = {
        "pattern.png", "pattern-16.png",    "pattern-palette.png",     "pattern-clear.png",
        "pattern.bmp", "pattern-clear.bmp", "pattern-rle.bmp",         "pattern.gif" /* the first of two frames */,
        "pattern.tif", "pattern.jpg",       "pattern-progressive.jpg",
        // Kinds the platforms' own readers fall short on.
        "pattern-rle.tga", "pattern-grey.tga", "pattern-mapped.tga", "pattern-16.tga", "pattern-plain.pbm",
        "pattern-sizes.ico" /* its 64 x 32 picture, not the 16 x 16 one before it */,
    };
    if (!kWindows) names.push_back("pattern-marked.xpm");  // after a byte order mark; WIC has no XPM
    const LogoArea dotForPixel = DrawLogoArea(PatternRaster(), kPatternWidth, kPatternHeight, kThreshold);
    const LogoArea wholeArea = DrawLogoArea(PatternRaster(), kLogoAreaWidth, kLogoAreaHeight, kThreshold);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const DecodedPicture decoded = DecodePicture(Fixture(name));
        ASSERT_EQ(decoded.result, PICTURE_DECODED);
        EXPECT_EQ(decoded.raster.Width(), kPatternWidth);
        EXPECT_EQ(decoded.raster.Height(), kPatternHeight);
        EXPECT_EQ(decoded.raster.PictureOrientation(), Orientation::TOP_LEFT);
        EXPECT_EQ(DrawLogoArea(decoded.raster, kPatternWidth, kPatternHeight, kThreshold), dotForPixel);
        EXPECT_EQ(MakePictureLogo(Fixture(name), {}).area, wholeArea);
    }
}

// PBM, PGM and PPM in each of their kinds, decoded by the program itself on every platform: each
// sample scaled from the maximum value to 255; a raster cut short or a sample above the maximum
// refused.
TEST_F(PictureDecodersTest, NetpbmKindsGiveTheirPixels)
{
    constexpr Argb kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Argb> pixels;  // row by row; empty when refused as damaged
    };
    const std::vector<Case> cases = {
        {"P1, dots without spaces", "P1\n3 2\n101\n010\n", {kBlack, kWhite, kBlack, kWhite, kBlack, kWhite}},
        {"P2, a comment in the header", "P2 # grey\n2 1 15\n0 15\n", {kBlack, kWhite}},
        {"P3", "P3 2 1 255 255 0 0 0 0 255\n", {0xFFFF0000, 0xFF0000FF}},
        {"P4, rows padded to a byte", std::string("P4\n9 2\n\x80\x80\xFF\x80", 11),
         {kBlack, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kBlack,  //
          kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack}},
        {"P5, 16 bits", std::string("P5 2 1 65535\n\x80\x00\xFF\xFF", 17), {0xFF808080, kWhite}},
        {"P6", std::string("P6 1 1 255\n\x01\x02\x03", 14), {0xFF010203}},
        {"P5 cut short", std::string("P5 2 2 255\n\x00\x00\x00", 14), {}},
        {"P2, a sample above the maximum", "P2 1 1 15 16\n", {}},
        {"P1, a digit that is no dot", "P1 2 1 12\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPicture decoded = DecodePicture(Write("kind.pnm", c.bytes));
        if (c.pixels.empty()) {
            EXPECT_EQ(decoded.result, PICTURE_DAMAGED);
            continue;
        }
        ASSERT_EQ(decoded.result, PICTURE_DECODED);
        const int width = decoded.raster.Width();
        ASSERT_EQ(static_cast<std::size_t>(width * decoded.raster.Height()), c.pixels.size());
        for (std::size_t i = 0; i < c.pixels.size(); ++i)
            EXPECT_EQ(decoded.raster.Pixel(static_cast<int>(i) % width, static_cast<int>(i) / width), c.pixels[i]) << i;
    }
}

// A GIF's picture is its logical screen: a first frame that covers part of it stands at its place,
// with nothing drawn (white on paper) around it.
TEST_F(PictureDecodersTest, GifFirstFrameStandsOnItsScreen)
{
    const DecodedPicture decoded = DecodePicture(Fixture("small-first-frame.gif"));
    ASSERT_EQ(decoded.result, PICTURE_DECODED);
    ASSERT_EQ(decoded.raster.Width(), kPatternWidth);
    ASSERT_EQ(decoded.raster.Height(), kPatternHeight);
    const LogoArea area = DrawLogoArea(decoded.raster, kPatternWidth, kPatternHeight, kThreshold);
    for (int y = 0; y < kPatternHeight; ++y)
        for (int x = 0; x < kPatternWidth; ++x)
            ASSERT_EQ(area.IsBlack(x, y), x >= 8 && x < 24 && y >= 8 && y < 24) << x << "," << y;
}

// Straight ARGB: a transparent pixel keeps its colour, a translucent one is not darkened.
TEST_F(PictureDecodersTest, TransparentPixelsKeepTheirColour)
{
    const DecodedPicture decoded = DecodePicture(Fixture("alpha.png"));
    ASSERT_EQ(decoded.result, PICTURE_DECODED);
    ASSERT_EQ(decoded.raster.Width(), 4);
    const std::vector<Argb> expected = {0x00102030, 0x80FF8040, 0xFF000000, 0x00000000};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(decoded.raster.Pixel(x, 0), expected[x]) << "pixel " << x;
}

// The pixels stay as stored; the file's EXIF orientation (a quarter turn) is carried and applied
// by the logo.
TEST_F(PictureDecodersTest, ExifOrientationIsCarried)
{
    const DecodedPicture decoded = DecodePicture(Fixture("pattern-turned.jpg"));
    ASSERT_EQ(decoded.result, PICTURE_DECODED);
    EXPECT_EQ(decoded.raster.Width(), kPatternWidth);
    EXPECT_EQ(decoded.raster.PictureOrientation(), Orientation::RIGHT_TOP);
    const Raster upright = PatternRaster().Oriented(Orientation::RIGHT_TOP);
    EXPECT_EQ(DrawLogoArea(decoded.raster, kPatternHeight, kPatternWidth, kThreshold),
              DrawLogoArea(upright, kPatternHeight, kPatternWidth, kThreshold));
}

// Adobe RGB's colours are converted to sRGB, from a PNG's profile and from a JPEG's (which our
// own JPEG decoder hands to the platform): the expected values are Adobe RGB's primaries taken to
// sRGB's by their matrix, through the gamma of 2.2 and sRGB's curve, within a colour management
// system's rounding (and the JPEG's).
TEST_F(PictureDecodersTest, EmbeddedColourProfileIsConvertedToSrgb)
{
    constexpr int kTolerance = 2;
    struct Block {
        Argb stored;
        Argb inSrgb;
    };
    const std::vector<Block> blocks = {
        {0xFFC86432, 0xFFE3642A},
        {0xFF1EA05A, 0xFF00A155},
        {0xFF7878F0, 0xFF7979F4},
    };
    for (const char* name : {"adobe-rgb.png", "adobe-rgb.jpg"}) {
        SCOPED_TRACE(name);
        const DecodedPicture decoded = DecodePicture(Fixture(name));
        ASSERT_EQ(decoded.result, PICTURE_DECODED);
        auto blockPixel = [&](std::size_t i) {
            return decoded.raster.Pixel(static_cast<int>(i) * kBlockSize + kBlockSize / 2, kBlockSize / 2);
        };
        auto near = [&](Argb got, Argb expected) {
            for (int shift : {24, 16, 8, 0})
                if (std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) >
                    kTolerance)
                    return false;
            return true;
        };
        bool unchanged = true;
        for (std::size_t i = 0; i < blocks.size(); ++i) unchanged = unchanged && near(blockPixel(i), blocks[i].stored);
        if (unchanged && test::WineVersion())
            GTEST_SKIP() << "Wine's WIC finds the embedded profile, but its colour transform changes nothing";
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            SCOPED_TRACE(i);
            const Argb got = blockPixel(i);
            for (int shift : {24, 16, 8, 0}) {
                EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF),
                            static_cast<int>((blocks[i].inSrgb >> shift) & 0xFF), kTolerance)
                    << "channel at bit " << shift;
            }
        }
    }
}

// One JPEG decoder on every platform: a photo (4:2:0, so upsampling and the inverse transform
// matter) decodes to exactly the pixels of libjpeg-turbo's own djpeg, under Linux and under Wine.
TEST_F(PictureDecodersTest, JpegGivesTheReferenceDecodersPixels)
{
    const std::string reference = Bytes(Fixture("photo-djpeg.ppm"));
    const std::string header = "P6\n64 48\n255\n";
    ASSERT_EQ(reference.substr(0, header.size()), header);
    const DecodedPicture decoded = DecodePicture(Fixture("photo.jpg"));
    ASSERT_EQ(decoded.result, PICTURE_DECODED);
    ASSERT_EQ(decoded.raster.Width(), 64);
    ASSERT_EQ(decoded.raster.Height(), 48);
    int differing = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const auto* rgb =
                reinterpret_cast<const std::uint8_t*>(reference.data()) + header.size() + (y * 64 + x) * 3;
            const Argb expected = 0xFF000000u | Argb{rgb[0]} << 16 | Argb{rgb[1]} << 8 | rgb[2];
            differing += decoded.raster.Pixel(x, y) != expected ? 1 : 0;
        }
    EXPECT_EQ(differing, 0);
}

// Damage the file's structure does not show: the JPEG decoder's warnings of corrupt data refuse it.
TEST_F(PictureDecodersTest, DamagedJpegIsRefused)
{
    const std::string photo = Bytes(Fixture("photo.jpg"));
    const std::size_t scan = photo.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    const std::size_t data = scan + 20;  // inside the entropy-coded data
    const std::size_t dataBytes = photo.size() - 2 - data;
    std::string zeroed = photo;
    zeroed.replace(data + dataBytes / 3, dataBytes / 4, std::string(dataBytes / 4, '\0'));
    std::string marked = photo;  // a restart marker where the file has none
    marked.replace(data + dataBytes / 2, 2, "\xFF\xD3");
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"cut short, its end marker added", photo.substr(0, data + dataBytes / 2) + "\xFF\xD9"},
        {"a stretch of the data zeroed", zeroed},
        {"a marker inside the data", marked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("damaged.jpg", c.bytes);
        const DecodedPicture decoded = DecodePicture(path);
        EXPECT_EQ(decoded.result, PICTURE_DAMAGED);
        EXPECT_TRUE(decoded.raster.Empty());
    }
}

// A file written to while it is read is refused, however its bytes decode: its size or time
// differs after the reading from what it was at the opening.
TEST_F(PictureDecodersTest, FileChangedWhileReadIsRefused)
{
    const std::string photo = Bytes(Fixture("photo.jpg"));
    const std::string png = Bytes(Fixture("pattern.png"));
    struct Case {
        const char* name;
        std::string bytes;
        std::function<void(const std::filesystem::path&)> change;
    };
    const std::vector<Case> cases = {
        {"JPEG cut in half", photo,
         [&](const std::filesystem::path& file) { std::filesystem::resize_file(file, photo.size() / 2); }},
        {"JPEG overwritten in its middle, the same size", photo,
         [&](const std::filesystem::path& file) {
             std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
             out.seekp(static_cast<std::streamoff>(photo.size() / 2));
             out.write(std::string(100, '\0').data(), 100);
             out.close();
             // Where the file system's clock is coarse, the write alone might keep the time.
             std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
         }},
        {"PNG grown", png,
         [&](const std::filesystem::path& file) { std::ofstream(file, std::ios::binary | std::ios::app) << "more"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path =
            Write(std::string("changing-") + (c.bytes == png ? "picture.png" : "photo.jpg"), c.bytes);
        const ReadOnlyFile file(path);
        ASSERT_EQ(file.GetStatus(), ReadOnlyFile::OPENED);
        int reads = 0;
        const DecodedPicture decoded =
            DecodeOpenedPicture(file, [&](std::uint64_t offset, std::uint8_t* buffer, std::size_t count) {
                if (++reads == 2) c.change(PathFromUtf8(path));  // after the header was read
                return file.ReadAt(offset, buffer, count);
            });
        EXPECT_GE(reads, 2);
        EXPECT_EQ(decoded.result, PICTURE_CHANGED);
        EXPECT_TRUE(decoded.raster.Empty());
        EXPECT_EQ(DescribeDecodeResult(decoded.Outcome(), path), "файл «" + path + "» изменился во время чтения");
    }
}

TEST_F(PictureDecodersTest, FilesThatAreNoPictureAreRefusedWithTheirReason)
{
    const std::string jpeg = Bytes(Fixture("pattern.jpg"));
    std::string damaged = Bytes(Fixture("pattern.png"));
    damaged.replace(damaged.size() / 2, 20, std::string(20, 'x'));
    std::filesystem::create_directory(folder.PathOf("папка"));
    struct Case {
        const char* name;
        std::string path;
        DecodeResult result;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"missing", folder.Utf8("нет.png"), PICTURE_MISSING, "не найден"},
        {"a folder", folder.Utf8("папка"), PICTURE_UNREADABLE, "это каталог"},
        {"empty", Write("пусто.png", ""), PICTURE_EMPTY, "пуст"},
        {"text", Write("notes.png", "Логотип для ЭККА\nпросто текст\n"), PICTURE_NOT_PICTURE, "известного формата"},
        {"PNG overwritten inside", Write("damaged.png", damaged), PICTURE_DAMAGED, "повреждено или обрезано"},
        {"JPEG with data after its end", Write("tail.jpg", jpeg + "trailer"), PICTURE_DECODED, "прочитано"},
        {"too large", Fixture("claims-20000x20000.png"), PICTURE_TOO_LARGE, "20000 x 20000 точек, это 400,0 Мп"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPicture decoded = DecodePicture(c.path);
        EXPECT_EQ(decoded.result, c.result);
        EXPECT_EQ(decoded.raster.Empty(), c.result != PICTURE_DECODED);
        const std::string reason = DescribeDecodeResult(decoded.Outcome(), c.path);
        EXPECT_NE(reason.find("«" + c.path + "»"), std::string::npos) << reason;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
}

// A shop's name in an SVG (with a black block beside it): drawn where SVG is decoded, never a
// stop of the process; not a picture to WIC.
TEST_F(PictureDecodersTest, SvgWithText)
{
    const PictureLogo logo = MakePictureLogo(Fixture("shop-name.svg"), {});
    ASSERT_EQ(logo.result, kSvgDecoded ? PICTURE_DECODED : PICTURE_NO_DECODER);
    if (!kSvgDecoded) return;
    EXPECT_TRUE(logo.area.IsBlack(10, 10));
    int letters = 0;
    for (int y = 0; y < kLogoAreaHeight; ++y)
        for (int x = 100; x < kLogoAreaWidth; ++x) letters += logo.area.IsBlack(x, y) ? 1 : 0;
    EXPECT_GT(letters, 100);
}

// The type list offers what this system decodes, and a picture of a format it knows but cannot
// decode says so and what to install where there is something to install: the Qt readers' plugin
// packages on Linux; the Microsoft Store's extensions on Windows, where WIC has no WebP or HEIF
// decoder of its own (nor has Wine's), and no XPM decoder at all.
TEST_F(PictureDecodersTest, OnlyWhatThisSystemDecodesIsOfferedAndTheRestSaysSo)
{
    const std::string offered = ";" + PictureFilters().front().patterns + ";";
    for (const char* type : {"*.bmp", "*.gif", "*.jpg", "*.png", "*.tif", "*.ico", "*.tga", "*.pbm"})
        EXPECT_NE(offered.find(std::string(";") + type + ";"), std::string::npos) << type;
    const bool wine = test::WineVersion().has_value();
    if (!kWindows || wine) {
        EXPECT_EQ(offered.find(";*.webp;") != std::string::npos, !kWindows);
        EXPECT_EQ(offered.find(";*.svg;") != std::string::npos, !kWindows);
    }

    const std::string heif = std::string("\0\0\0\x18", 4) + "ftypheic" + std::string(4, '\0') + "mif1heic";
    constexpr char kWebp[] = "RIFF\x1A\0\0\0WEBPVP8L\x0D\0\0\0\x2F\0\0\0\0\0\0\0\0\0\0\0\0";
    struct Case {
        const char* name;
        std::string path;
        DecodeResult linux, windows;
        const char* linuxSays;
        const char* windowsSays;
    };
    const std::vector<Case> cases = {
        {"XPM", Fixture("pattern-marked.xpm"), PICTURE_DECODED, PICTURE_NO_DECODER, "прочитано",
         "в формате XPM, а эта система такой формат не читает"},
        {"WebP", Write("logo.webp", std::string(kWebp, sizeof kWebp - 1)),
         PICTURE_DAMAGED, PICTURE_NO_DECODER, "повреждено",
         "в формате WebP, а эта система такой формат не читает: установите «WebP Image Extensions» из Microsoft Store"},
        {"HEIF", Write("photo.heic", heif + std::string(64, '\0')), PICTURE_NO_DECODER, PICTURE_NO_DECODER,
         "в формате HEIF, а эта система такой формат не читает",
         "в формате HEIF, а эта система такой формат не читает: установите «HEIF Image Extensions» из Microsoft Store"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPicture decoded = DecodePicture(c.path);
        // A Windows with the extensions installed decodes what Wine cannot.
        if (kWindows && !wine && decoded.result != c.windows) continue;
        EXPECT_EQ(decoded.result, kWindows ? c.windows : c.linux);
        const std::string reason = DescribeDecodeResult(decoded.Outcome(), c.path);
        EXPECT_NE(reason.find(kWindows ? c.windowsSays : c.linuxSays), std::string::npos) << reason;
    }
    // Named from what decoding found where the name is no file (velior-cli's standard input).
    const DecodedPicture photo = DecodePicture(cases.back().path);
    EXPECT_NE(DescribeDecodeResult(photo.Outcome(), "стандартный ввод").find("в формате HEIF"),
              std::string::npos);
}

// What decoding takes counts how the platform's decoder holds the picture, before any decoder
// opens the file: a 100-megapixel picture of 16-bit colour fits the Qt readers, which decode into
// the raster's memory (763 MB), not WIC, whose decoders keep the frame as stored beside the raster
// (1145 MB). Under the Qt readers the file is refused for its missing data once one reads it.
TEST_F(PictureDecodersTest, DecodeMemoryCountsWhatTheDecoderHolds)
{
    const std::string path = Write("deep.png", test::hostile::PngStart(10000, 10000, 16));
    const DecodedPicture decoded = DecodePicture(path);
    EXPECT_EQ(decoded.result, kWindows ? PICTURE_TOO_LARGE : PICTURE_DAMAGED);
    if (kWindows) {
        EXPECT_NE(DescribeDecodeResult(decoded.Outcome(), path)
                      .find("10000 x 10000 точек, для чтения нужно 1145 МБ памяти, а можно не больше 768 МБ"),
                  std::string::npos);
    }
}

// Decompression bombs and giant files are refused before any decoding, from their size or their
// header, and a file of zeros after a reading bounded by the picture: with the same reason whatever
// the platform's decoder (the time and memory each takes are measured in bench/picture).
TEST_F(PictureDecodersTest, BombsAndGiantFilesAreRefusedBeforeDecoding)
{
    for (const test::HostilePicture& hostile : test::HostilePictures()) {
        SCOPED_TRACE(hostile.name);
        const std::filesystem::path file = test::MakeHostilePicture(hostile, folder.PathOf(""));
        ASSERT_FALSE(file.empty());
        const std::string path = folder.Utf8(hostile.fileName);
        const DecodedPicture decoded = DecodePicture(path);
        const bool taken = !hostile.svg || kSvgDecoded;
        EXPECT_EQ(decoded.result, taken ? hostile.refused : PICTURE_NO_DECODER);
        const std::string reason = DescribeDecodeResult(decoded.Outcome(), path);
        if (taken) {
            EXPECT_NE(reason.find(hostile.says), std::string::npos) << reason;
        }
        std::filesystem::remove(file);
    }
}

// Some decoders fill in what is missing and report success: a cut file is refused however far it got.
TEST_F(PictureDecodersTest, PictureCutShortIsRefusedInEveryFormat)
{
    const std::vector<const char*> names = {"pattern.png", "pattern.bmp",      "pattern-rle.bmp",    "pattern.gif",
                                            "pattern.jpg", "pattern.tif",      "pattern-rle.tga",    "pattern-grey.tga",
                                            "pattern-mapped.tga", "pattern-16.tga"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string whole = Bytes(Fixture(name));
        for (const std::size_t length : {std::size_t{100}, whole.size() / 2, whole.size() - 1}) {
            SCOPED_TRACE(length);
            const std::string path = Write(std::string("cut-") + name, whole.substr(0, length));
            const DecodedPicture decoded = DecodePicture(path);
            EXPECT_EQ(decoded.result, PICTURE_DAMAGED);
            EXPECT_TRUE(decoded.raster.Empty());
        }
    }
}

TEST_F(PictureDecodersTest, DotsFilesComeBackExact)
{
    LogoArea area(100, 150);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 100; ++x)
            if ((x * 7 + y * 3) % 5 == 0) area.SetBlack(x, y);

    std::string error;
    const std::string png = folder.Utf8("логотип.png");
    ASSERT_TRUE(SaveDots(png, area, &error)) << error;
    const DecodedPicture decoded = DecodePicture(png);
    ASSERT_EQ(decoded.result, PICTURE_DECODED);
    ASSERT_EQ(decoded.raster.Width(), kLogoAreaWidth);
    ASSERT_EQ(decoded.raster.Height(), kLogoAreaHeight);
    for (int y = 0; y < kLogoAreaHeight; ++y)
        for (int x = 0; x < kLogoAreaWidth; ++x)
            ASSERT_EQ(decoded.raster.Pixel(x, y), area.IsBlack(x, y) ? 0xFF000000u : 0xFFFFFFFFu) << x << "," << y;

    const std::string pbm = folder.Utf8("ЛОГОТИП.PBM");
    ASSERT_TRUE(SaveDots(
        pbm, 9, 2, [](int x, int y) { return x == 0 || x == 8 || y == 1; }, &error))
        << error;
    EXPECT_EQ(Bytes(pbm), std::string("P4\n9 2\n\x80\x80\xFF\x80", 11));

    EXPECT_FALSE(SaveDots(folder.Utf8("area.gif"), area, &error));
    EXPECT_NE(error.find("area.gif"), std::string::npos);
    EXPECT_FALSE(SaveDots(folder.Utf8("нет/area.png"), area, &error));
    EXPECT_NE(error.find("нет/area.png"), std::string::npos);
}

}  // namespace
}  // namespace velior
