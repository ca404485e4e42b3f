/*
 * Tests the way from the bytes of a picture file through DecodePicture to a Raster, and on through
 * MakePictureLogo to the black dots of a logo. The tests build their files in a temporary
 * directory, some with Qt's writers and some byte by byte with the test:: helpers, and compare the
 * outcome with a raster made in memory, with Qt's own conversion or with a count of dots. One
 * small block pattern serves several tests as the shared picture. Refusal tests expect a
 * particular DecodeResult for input that is cut, damaged, too large or no picture. FIFOs mark what
 * must not be read, since opening one for reading without a writer blocks.
 */
#include "picture/picture_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <QBuffer>
#include <QColorSpace>
#include <QColorTransform>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "picture/dots_file.h"
#include "picture/exif_orientation.h"
#include "picture/picture_logo.h"
#include "hostile_pictures.h"
#include "picture_writers.h"

namespace velior {
namespace {

constexpr int kBlockSize = 8;  // flat 8 x 8 blocks survive JPEG unchanged in black and white
// Width and height are whole multiples of kBlockSize, 8 by 4 blocks, so no JPEG block holds a mix
// of black and white.
constexpr int kPatternWidth = 64;
constexpr int kPatternHeight = 32;

bool PatternIsBlack(int x, int y)
{
    // Dividing first gives all 64 pixels of a block the same answer. Block (0, 0) gives 0 and is
    // black, block (1, 0) gives 3 and is white, block (3, 0) gives 9 % 7 = 2 and is black, and
    // block (0, 1) gives 5 and is white. The uneven factors make rows and columns differ, so a
    // mirrored or turned picture does not pass for the right one.
    const int bx = x / kBlockSize, by = y / kBlockSize;
    return (bx * 3 + by * 5) % 7 < 3;
}

test::IndexedPicture Pattern()
{
    // Palette entry 0 is white and entry 1 black, which is what the indices pushed below rely on.
    // With just these two entries, 1 - index is the inverted picture.
    test::IndexedPicture picture{kPatternWidth, kPatternHeight, {qRgb(255, 255, 255), qRgb(0, 0, 0)}, {}};
    // Rows from the top down and pixels from left to right: the index of pixel (x, y) is at y *
    // kPatternWidth + x.
    for (int y = 0; y < kPatternHeight; ++y)
        for (int x = 0; x < kPatternWidth; ++x) picture.indices.push_back(PatternIsBlack(x, y) ? 1 : 0);
    return picture;
}

QImage PatternImage(QImage::Format format)
{
    // The pattern is drawn once in 32 bits and then converted, so the formats differ in storage
    // but not in what they show. Pure black and white come through the conversion to grey, to a
    // palette and to one bit without loss.
    QImage image(kPatternWidth, kPatternHeight, QImage::Format_RGB32);
    for (int y = 0; y < kPatternHeight; ++y)
        for (int x = 0; x < kPatternWidth; ++x) image.setPixel(x, y, PatternIsBlack(x, y) ? 0xFF000000 : 0xFFFFFFFF);
    return image.convertToFormat(format);
}

// The pattern's white as transparent black, as most programs store a transparent background.
QImage TransparentPatternImage()
{
    // ARGB32 holds straight alpha, so the black that stays has alpha 255 and the background
    // becomes colour 0 with alpha 0. A reader of this picture that ignores alpha sees black
    // everywhere.
    QImage image = PatternImage(QImage::Format_ARGB32);
    for (int y = 0; y < kPatternHeight; ++y)
        for (int x = 0; x < kPatternWidth; ++x)
            if (!PatternIsBlack(x, y)) image.setPixel(x, y, 0x00000000);
    return image;
}

Raster PatternRaster()
{
    // Built without a file or an image reader, so it can serve as the reference that the decoded
    // files are compared with.
    std::vector<Argb> pixels;
    for (int y = 0; y < kPatternHeight; ++y)
        for (int x = 0; x < kPatternWidth; ++x) pixels.push_back(PatternIsBlack(x, y) ? 0xFF000000 : 0xFFFFFFFF);
    return Raster::FromPixels(pixels, kPatternWidth, kPatternHeight);
}

// The path as the program holds it.
std::string Native(const QString& path)
{
    // The decoder takes a path as bytes in a std::string, while the Qt helpers of these tests hold
    // a QString. encodeName gives the bytes Qt itself uses for that file name.
    return QFile::encodeName(path).toStdString();
}

// Gives a test its own directory and the helpers that put files into it. The helpers that return a
// value check with EXPECT, because gtest's ASSERT macros return from the function without a value;
// after a failure the test therefore runs on with the path it was given.
class PictureFileTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    QString Write(const QString& name, const QByteArray& bytes) const
    {
        EXPECT_TRUE(test::WriteFile(Path(name), bytes));
        return Path(name);
    }
    QString Save(const QString& name, const QImage& image, int quality = -1) const
    {
        // With no format named, Qt picks the writer by the extension of the name, so the extension
        // decides what a case tests. A quality of -1 leaves the choice to that writer.
        EXPECT_TRUE(image.save(Path(name), nullptr, quality)) << name.toStdString();
        return Path(name);
    }
    QByteArray Read(const QString& path) const
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // The directory and what is in it, FIFOs included, are removed when the fixture is destroyed.
    // gtest makes a new fixture for each test, so names can repeat between tests, and within one
    // test a repeated name overwrites the earlier file.
    QTemporaryDir dir;
};

TEST_F(PictureFileTest, SamePictureInEveryFormatGivesTheSameCommandList)
{
    // The file is written by a function and not up front, so that it is made inside the case's
    // SCOPED_TRACE and a failed write is reported under the case's name.
    struct Case {
        QString name;
        std::function<QString()> write;
    };
    test::IndexedPicture secondFrame = Pattern();
    // Swaps black and white in the second frame. If the decoder took the last frame, or drew both,
    // the GIF's logo would differ from the expected one instead of matching by chance.
    for (auto& index : secondFrame.indices) index = static_cast<std::uint8_t>(1 - index);
    const std::vector<Case> cases = {
        {"PNG", [&] { return Save("a.png", PatternImage(QImage::Format_RGB32)); }},
        {"PNG, 16 bits a channel", [&] { return Save("a16.png", PatternImage(QImage::Format_RGBA64)); }},
        {"PNG, grey", [&] { return Save("grey.png", PatternImage(QImage::Format_Grayscale8)); }},
        {"PNG, transparent background", [&] { return Save("clear.png", TransparentPatternImage()); }},
        {"WebP, transparent background", [&] { return Save("clear.webp", TransparentPatternImage(), 100); }},
        {"BMP, 24 bits", [&] { return Save("a.bmp", PatternImage(QImage::Format_RGB32)); }},
        {"BMP, 8 bits", [&] { return Save("a8.bmp", PatternImage(QImage::Format_Indexed8)); }},
        {"BMP, 1 bit", [&] { return Save("a1.bmp", PatternImage(QImage::Format_Mono)); }},
        {"BMP, RLE", [&] { return Write("rle.bmp", test::Rle8BmpBytes(Pattern())); }},
        {"GIF, first of two frames",
         [&] {
             return Write("a.gif", test::GifBytes({Pattern(), secondFrame}));
         }},
        {"JPEG, quality 100", [&] { return Save("a.jpg", PatternImage(QImage::Format_RGB32), 100); }},
        {"TIFF", [&] { return Save("a.tif", PatternImage(QImage::Format_RGB32)); }},
        {"WebP, lossless", [&] { return Save("a.webp", PatternImage(QImage::Format_RGB32), 100); }},
        {"PBM", [&] { return Save("a.pbm", PatternImage(QImage::Format_Mono)); }},
    };
    // The first settings are the defaults; the second draw the pattern at its own 64 x 32 size,
    // one dot for a pixel, so that scaling cannot hide a pixel that was read wrongly.
    for (const LogoSettings& settings : {LogoSettings{}, LogoSettings{kPatternWidth, kPatternHeight, 127}}) {
        // The expected list comes from the opaque raster with a white background. The two
        // transparent cases can equal it only if transparent black counts as white paper.
        const CommandList expected =
            BuildCommandList(DrawLogoArea(PatternRaster(), settings.width, settings.height, settings.threshold),
                             EcrModel::QS480A, LogoPlacement::BETWEEN_RECEIPTS);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name.toStdString() + " at width " + std::to_string(settings.width));
            const PictureLogo logo = MakePictureLogo(Native(c.write()), settings);
            // Without a decoded picture there is no logo worth comparing, so the test stops here
            // and the trace names the format.
            ASSERT_EQ(logo.result, PICTURE_DECODED);
            EXPECT_EQ(BuildCommandList(logo.area, EcrModel::QS480A, LogoPlacement::BETWEEN_RECEIPTS), expected);
        }
    }
}

// Straight ARGB: a transparent pixel keeps its colour, a translucent one is not darkened.
TEST_F(PictureFileTest, TransparentPixelsKeepTheirColour)
{
    // A fully transparent pixel with a colour, a half transparent one, opaque black and
    // transparent black. A step through premultiplied alpha would turn the first, 0x00102030, into
    // 0x00000000, and could round the colours of the second.
    const std::vector<QRgb> colours = {0x00102030, 0x80FF8040, 0xFF000000, 0x00000000};
    QImage image(static_cast<int>(colours.size()), 1, QImage::Format_ARGB32);
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, 0, colours[x]);
    // The three layouts hold the same straight values with different channel order and depth, so
    // the same four numbers must come back from each.
    for (QImage::Format format : {QImage::Format_ARGB32, QImage::Format_RGBA64, QImage::Format_RGBA8888}) {
        SCOPED_TRACE(format);
        const DecodedPicture decoded = DecodePicture(Native(Save("alpha.png", image.convertToFormat(format))));
        ASSERT_EQ(decoded.result, PICTURE_DECODED);
        for (int x = 0; x < image.width(); ++x) EXPECT_EQ(decoded.raster.Pixel(x, 0), colours[x]) << "pixel " << x;
    }
}

TEST_F(PictureFileTest, EmbeddedColourProfileIsConvertedToSrgb)
{
    struct Case {
        QString name;
        QColorSpace::NamedColorSpace space;
        QImage::Format format;
        int quality;
        // The difference allowed in each channel: 1 for the lossless files, where the two
        // conversions may round differently, and 4 for the JPEG, whose compression changes the
        // colours before the profile is applied.
        int tolerance;
    };
    const std::vector<Case> cases = {
        {"p3.png", QColorSpace::DisplayP3, QImage::Format_RGB32, -1, 1},
        {"adobe.png", QColorSpace::AdobeRgb, QImage::Format_ARGB32, -1, 1},
        {"p3-16.png", QColorSpace::DisplayP3, QImage::Format_RGBA64, -1, 1},
        {"adobe.tif", QColorSpace::AdobeRgb, QImage::Format_RGB32, -1, 1},
        {"p3.jpg", QColorSpace::DisplayP3, QImage::Format_RGB32, 100, 4},
    };
    // None of these is a neutral grey, whose equal channels would hardly change between these
    // spaces and so would not show a missing conversion.
    const std::vector<QRgb> stored = {qRgb(200, 100, 50), qRgb(30, 160, 90), qRgb(120, 120, 240)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QImage image(kBlockSize * static_cast<int>(stored.size()), kBlockSize, QImage::Format_RGB32);
        // Paints one block of 8 x 8 for each colour: columns 0 to 7 take the first, 8 to 15 the
        // second and 16 to 23 the third.
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y) image.setPixel(x, y, stored[x / kBlockSize]);
        image = image.convertToFormat(c.format);
        // Labels the pixels with the space and leaves their values as they are;
        // convertToColorSpace would change the values as well. The file thus holds the numbers of
        // `stored` with a profile that gives them another meaning.
        image.setColorSpace(c.space);
        const DecodedPicture decoded = DecodePicture(Native(Save(c.name, image, c.quality)));
        ASSERT_EQ(decoded.result, PICTURE_DECODED);

        // Qt's own conversion of the stored values gives the expected colours, so the test needs
        // no table of sRGB numbers.
        const QColorTransform toSrgb = QColorSpace(c.space).transformationToColorSpace(QColorSpace::SRgb);
        int farthestFromStored = 0;
        for (std::size_t i = 0; i < stored.size(); ++i) {
            const QRgb expected = toSrgb.map(stored[i]);
            // Reads the middle of each block, at x = 4, 12 and 20 in row 4, away from the edges
            // where JPEG may blend neighbouring colours.
            const QRgb got = decoded.raster.Pixel(static_cast<int>(i) * kBlockSize + kBlockSize / 2, kBlockSize / 2);
            EXPECT_NEAR(qRed(got), qRed(expected), c.tolerance);
            EXPECT_NEAR(qGreen(got), qGreen(expected), c.tolerance);
            EXPECT_NEAR(qBlue(got), qBlue(expected), c.tolerance);
            // Keeps the largest change of a single channel over the three colours. One clear shift
            // is enough, as some channels may hardly move.
            farthestFromStored =
                std::max({farthestFromStored, std::abs(qRed(got) - qRed(stored[i])),
                          std::abs(qGreen(got) - qGreen(stored[i])), std::abs(qBlue(got) - qBlue(stored[i]))});
        }
        EXPECT_GT(farthestFromStored, 8) << "the colours were taken as they are stored";
    }
}

QByteArray Encoded(const QImage& image, const char* format, int quality = -1)
{
    // Holds the encoded file in memory, for tests that add chunks to it or cut it before it
    // reaches the disk. There is no name to take the format from here, so the caller states it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format, quality)) << format;
    return bytes;
}

Raster ToTestRaster(const QImage& image)
{
    // Converting first makes pixel() return straight ARGB whatever the reader's format was, which
    // is the layout the other rasters of these tests use.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    std::vector<Argb> pixels;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) pixels.push_back(argb.pixel(x, y));
    return Raster::FromPixels(pixels, argb.width(), argb.height());
}

// The same stored pixels with each of the eight orientations, in every format that carries one,
// give the logo of the picture Qt itself turns upright (Qt's TIFF reader applies the tag when
// asked): at the upright size, dot for pixel, and scaled.
TEST_F(PictureFileTest, EveryOrientationGivesTheUprightPicturesLogo)
{
    // 64 x 32 is not square and the pattern has no symmetry, so the eight orientations lead to
    // eight different pictures. With a quarter turn the upright picture is 32 x 64.
    const QImage stored = PatternImage(QImage::Format_RGB32);
    const std::vector<QImageIOHandler::Transformation> transformations = {
        QImageIOHandler::TransformationNone,
        QImageIOHandler::TransformationMirror,
        QImageIOHandler::TransformationFlip,
        QImageIOHandler::TransformationRotate180,
        QImageIOHandler::TransformationRotate90,
        QImageIOHandler::TransformationMirrorAndRotate90,
        QImageIOHandler::TransformationFlipAndRotate90,
        QImageIOHandler::TransformationRotate270,
    };
    std::set<Orientation> seen;
    for (QImageIOHandler::Transformation transformation : transformations) {
        SCOPED_TRACE(transformation);
        // The TIFF plays two parts: Qt turns it upright for the reference, and its tag supplies
        // the number that goes into the other three formats.
        const QString tiff = Path("turned.tif");
        QImageWriter writer(tiff);
        writer.setTransformation(transformation);
        ASSERT_TRUE(writer.write(stored));
        QImageReader uprightReader(tiff);
        uprightReader.setAutoTransform(true);
        const Raster upright = ToTestRaster(uprightReader.read());
        const QByteArray tiffBytes = Read(tiff);
        // Reading the number back from the file Qt wrote spares the test a table from Qt's
        // transformations to Exif values. Such a table could hold the same mistake as the code it
        // checks.
        const Orientation orientation = ReadExifOrientation(
            std::span(reinterpret_cast<const std::uint8_t*>(tiffBytes.constData()), tiffBytes.size()));
        seen.insert(orientation);
        const test::Bytes exif = test::TiffBlock(static_cast<std::uint32_t>(orientation), true);

        const std::vector<std::pair<const char*, QString>> files = {
            {"TIFF", tiff},
            {"JPEG", Write("turned.jpg", test::JpegWithExif(Encoded(stored, "jpeg", 100), exif))},
            {"PNG", Write("turned.png", test::PngWithChunks(Encoded(stored, "png"),
                                                            test::PngChunkWithCheck("eXIf", test::ToByteArray(exif))))},
            {"WebP", Write("turned.webp",
                           test::WebpWithExif(Encoded(stored, "webp", 100), stored.width(), stored.height(), exif))},
        };
        for (const auto& [format, path] : files) {
            SCOPED_TRACE(format);
            const DecodedPicture decoded = DecodePicture(Native(path));
            ASSERT_EQ(decoded.result, PICTURE_DECODED);
            // The raster is not turned while decoding. It carries its orientation, and
            // DrawLogoArea applies it when it maps dots to pixels, so width and height here are
            // still those of the file.
            EXPECT_EQ(decoded.raster.Width(), stored.width()) << "the pixels stay as stored";
            EXPECT_EQ(decoded.raster.PictureOrientation(), orientation);
            // The upright size compares dot for pixel. 150 x 77 is no whole multiple of 64 x 32 or
            // 32 x 64, so it shows whether the scaling works along the right axes once the picture
            // is turned.
            for (const auto& [width, height] : {std::pair{upright.Width(), upright.Height()}, std::pair{150, 77}}) {
                EXPECT_EQ(DrawLogoArea(decoded.raster, width, height, 127), DrawLogoArea(upright, width, height, 127))
                    << width << " x " << height;
            }
        }
    }
    // Proves that the loop met eight different values. If the writer dropped the tag or two
    // transformations gave the same one, the checks above could pass without covering every
    // orientation.
    EXPECT_EQ(seen.size(), 8u);
}

// Most programs tag sRGB pixels by the sRGB chunk, or by a gamma of 1/2.2 with sRGB's primaries:
// such a PNG gives exactly the pixels and the logo of the same pixels in an untagged TIFF. A
// really different space (here linear light) is still converted.
TEST_F(PictureFileTest, PictureTaggedAsSrgbIsNotConverted)
{
    // Red runs through all 256 levels and blue runs back, while green jumps by 7 from column to
    // column: pixel (40, 0) is (40, 24, 215), as 280 % 256 = 24. Even a conversion that moves a
    // few levels by one shows up.
    QImage ramp(256, 8, QImage::Format_RGB32);
    for (int y = 0; y < ramp.height(); ++y)
        for (int x = 0; x < ramp.width(); ++x) ramp.setPixel(x, y, qRgb(x, (x * 7 + y) % 256, 255 - x));
    // The reference goes through the same decoder as a TIFF without a colour space, so what
    // differs below comes from the PNG's tags.
    const DecodedPicture untagged = DecodePicture(Native(Save("untagged.tif", ramp)));
    ASSERT_EQ(untagged.result, PICTURE_DECODED);

    // PNG stores the numbers of these chunks as 32-bit values with the highest byte first.
    auto be32 = [](std::initializer_list<std::uint32_t> values) {
        QByteArray out;
        for (std::uint32_t v : values) test::PutBe32(out, v);
        return out;
    };
    // PNG stores gamma times 100000: 1 / 2.2 = 0.45455 becomes 45455, and linear light, a gamma of
    // 1, becomes 100000.
    const QByteArray gamma22 = test::PngChunkWithCheck("gAMA", be32({45455}));
    // Also times 100000, as x and y pairs: the white point first, then red, green and blue. Red,
    // for example, is at 0.64, 0.33.
    const QByteArray srgbPrimaries =
        test::PngChunkWithCheck("cHRM", be32({31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000}));
    const QByteArray png = Encoded(ramp, "png");
    struct Case {
        const char* name;
        QByteArray chunks;
        bool converted;
    };
    const std::vector<Case> cases = {
        {"sRGB chunk", test::PngChunkWithCheck("sRGB", QByteArray(1, '\0')) + gamma22 + srgbPrimaries, false},
        {"gamma 1/2.2 and sRGB's primaries", gamma22 + srgbPrimaries, false},
        {"gamma 1/2.2 alone", gamma22, false},
        {"linear light", test::PngChunkWithCheck("gAMA", be32({100000})) + srgbPrimaries, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPicture tagged = DecodePicture(Native(Write("tagged.png", test::PngWithChunks(png, c.chunks))));
        ASSERT_EQ(tagged.result, PICTURE_DECODED);
        int differing = 0;
        for (int y = 0; y < ramp.height(); ++y)
            for (int x = 0; x < ramp.width(); ++x)
                differing += tagged.raster.Pixel(x, y) != untagged.raster.Pixel(x, y) ? 1 : 0;
        // Demands exact equality for the tagged cases, since a single differing pixel sets
        // differing > 0, and at least one change for linear light. Without that last case, a
        // decoder that ignored tags altogether would pass.
        EXPECT_EQ(differing > 0, c.converted) << differing << " pixels differ";
        if (c.converted) continue;
        // A low, a middle and a high threshold compare the logos at different brightness levels,
        // where a small shift of the tones could move dots.
        for (int threshold : {30, 127, 200}) {
            EXPECT_EQ(BuildCommandList(DrawLogoArea(tagged.raster, 192, 200, threshold), EcrModel::QS480A,
                                       LogoPlacement::BETWEEN_RECEIPTS),
                      BuildCommandList(DrawLogoArea(untagged.raster, 192, 200, threshold), EcrModel::QS480A,
                                       LogoPlacement::BETWEEN_RECEIPTS));
        }
    }
}

TEST_F(PictureFileTest, FilesThatAreNoPictureAreRefusedWithTheirReason)
{
    const QByteArray png = [&] {
        Save("whole.png", PatternImage(QImage::Format_RGB32));
        return Read(Path("whole.png"));
    }();
    // A picture with varied content gives the JPEG plenty of compressed data, so a cut at nine
    // tenths falls in that data and not in the headers.
    QImage photo(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb(x, y, (x * y) & 0xFF));
    const QByteArray jpeg = [&] {
        Save("whole.jpg", photo, 90);
        return Read(Path("whole.jpg"));
    }();
    QByteArray damaged = png;
    // Overwrites 40 bytes and keeps the length, so the size of the file gives no hint and the
    // damage has to be found in the content.
    damaged.replace(png.size() / 2, 40, QByteArray(40, 'x'));
    QDir(dir.path()).mkdir("folder");
    // If the decoder opened this pipe like an ordinary file, it would wait for a writer that does
    // not come, and the test would hang instead of failing.
    ASSERT_EQ(mkfifo(Path("pipe").toLocal8Bit().constData(), 0600), 0);

    struct Case {
        QString name;
        QString path;
        DecodeResult result;
    };
    const std::vector<Case> cases = {
        {"missing", Path("nothing.png"), PICTURE_MISSING},
        {"directory", Path("folder"), PICTURE_UNREADABLE},
        {"pipe, which would wait for a writer", Path("pipe"), PICTURE_UNREADABLE},
        {"empty", Write("empty.png", {}), PICTURE_EMPTY},
        {"text", Write("notes.png", "Логотип для ЭККА\nпросто текст\n"), PICTURE_NOT_PICTURE},
        {"PNG cut in half", Write("half.png", png.left(png.size() / 2)), PICTURE_DAMAGED},
        {"PNG overwritten inside", Write("damaged.png", damaged), PICTURE_DAMAGED},
        {"JPEG cut short in its data", Write("cut.jpg", jpeg.left(jpeg.size() * 9 / 10)), PICTURE_DAMAGED},
        {"JPEG without its end marker", Write("noend.jpg", jpeg.left(jpeg.size() - 2)), PICTURE_DAMAGED},
        {"JPEG with data after its end", Write("tail.jpg", jpeg + QByteArray("trailer")), PICTURE_DECODED},
        // A name holding a marker keeps it: the reason's own markers are filled in one step.
        {"too large", Write("big%1name.png", test::PngHeaderClaiming(20000, 20000)), PICTURE_TOO_LARGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const DecodedPicture decoded = DecodePicture(Native(c.path));
        EXPECT_EQ(decoded.result, c.result);
        // The raster holds pixels exactly when the result is PICTURE_DECODED, so a caller does not
        // get half a picture along with an error.
        EXPECT_EQ(decoded.raster.Empty(), c.result != PICTURE_DECODED);
        // The description must contain the full path, also for the file that decodes. For the name
        // with %1 in it, this fails if the marker is replaced by another argument.
        EXPECT_NE(DescribeDecodeResult(decoded.Outcome(), Native(c.path)).find(Native(c.path)), std::string::npos);
        const PictureLogo logo = MakePictureLogo(Native(c.path), {});
        EXPECT_EQ(logo.result, c.result);
    }
}

// A file cut short is refused in every format, however far it got: the readers of some formats
// fill in the missing rows and report success.
TEST_F(PictureFileTest, PictureCutShortIsRefusedInEveryFormat)
{
    // Busy content, so that no format can describe it in a few bytes.
    constexpr int kWidth = 192, kHeight = 200;
    // With a width of 192, a BMP row takes 576, 192 or 24 bytes at 24, 8 and 1 bits a pixel. These
    // are multiples of 4, so rows have no padding and the last byte of the file belongs to the
    // picture.
    QImage photo(kWidth, kHeight, QImage::Format_RGB32);
    // The colours and indices are filled in below. The palette has 128 entries and the indices are
    // taken modulo 128, so each index has its colour.
    test::IndexedPicture indexed{kWidth, kHeight, {}, {}};
    for (int i = 0; i < 128; ++i) indexed.palette.push_back(qRgb(i * 2, 255 - i * 2, i));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            photo.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, (x * x + y) % 256, (x ^ y) & 0xFF));
            indexed.indices.push_back(static_cast<std::uint8_t>((x * 3 + y * 5) % 128));
        }
    }
    const QImage mono = photo.convertToFormat(QImage::Format_Mono);

    struct Case {
        const char* name;
        QByteArray bytes;
        // Subtracted before the last cut. For XBM, taking one byte off the end would remove just
        // the line break and leave the picture whole; with 4 the cut reaches into the data.
        qsizetype trailer = 0;  // bytes at the end that are no picture data
    };
    const std::vector<Case> cases = {
        {"BMP, 24 bits", Encoded(photo, "bmp")},
        {"BMP, 8 bits", Encoded(photo.convertToFormat(QImage::Format_Indexed8), "bmp")},
        {"BMP, 1 bit", Encoded(mono, "bmp")},
        {"BMP, RLE", test::Rle8BmpBytes(indexed)},
        {"GIF", test::GifBytes({indexed})},
        {"PNG", Encoded(photo, "png")},
        {"JPEG", Encoded(photo, "jpeg", 90)},
        {"TIFF", Encoded(photo, "tiff")},
        {"WebP", Encoded(photo, "webp", 80)},
        {"PBM", Encoded(mono, "pbm")},
        {"PGM", Encoded(photo.convertToFormat(QImage::Format_Grayscale8), "pgm")},
        {"PPM", Encoded(photo, "ppm")},
        {"ICO", Encoded(photo, "ico")},
        {"XBM", Encoded(mono, "xbm"), 4},  // " };\n"
    };
    struct Cut {
        const char* name;
        std::function<qsizetype(const Case&)> length;
    };
    const std::vector<Cut> cuts = {
        {"first 100 bytes", [](const Case&) { return qsizetype{100}; }},
        {"half", [](const Case& c) { return c.bytes.size() / 2; }},
        {"one byte short", [](const Case& c) { return c.bytes.size() - c.trailer - 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole file must decode first, or a refusal of the cut one would prove nothing. The
        // names have no extension, so the format has to be found from the content.
        ASSERT_EQ(DecodePicture(Native(Write("whole", c.bytes))).result, PICTURE_DECODED);
        for (const Cut& cut : cuts) {
            SCOPED_TRACE(cut.name);
            const QString path = Write("cut", c.bytes.left(cut.length(c)));
            const DecodedPicture decoded = DecodePicture(Native(path));
            // Even the first 100 bytes must be recognised as a damaged picture, not as a file that
            // is no picture, because the user is told which of the two it is.
            EXPECT_EQ(decoded.result, PICTURE_DAMAGED);
            EXPECT_TRUE(decoded.raster.Empty());
            EXPECT_NE(DescribeDecodeResult(decoded.Outcome(), Native(path)).find("повреждено или обрезано"),
                      std::string::npos);
        }
    }
}

// Over Qt's default limit of 128 MB of decoded image.
TEST_F(PictureFileTest, LargePhotoDecodes)
{
    // 8000 x 5000 pixels at 4 bytes are 160,000,000 bytes, about 153 MB, which is above that
    // limit.
    constexpr int kWidth = 8000, kHeight = 5000;
    QImage photo(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        // Writes whole rows through scanLine, as setPixel with its checks would be slow for 40
        // million pixels. The cast fits because an RGB32 row is an array of QRgb.
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < kWidth; ++x)
            row[x] = x < kWidth / 2 ? qRgb(20, 20, 20) : qRgb(200 + x % 50, 200 + y % 50, 220);
    }
    const QString path = Save("large.jpg", photo, 85);
    // Frees the source image before decoding, so the test does not hold two pictures of this size
    // at once.
    photo = QImage();
    const DecodedPicture decoded = DecodePicture(Native(path));
    ASSERT_EQ(decoded.result, PICTURE_DECODED);
    EXPECT_EQ(decoded.raster.Width(), kWidth);
    EXPECT_EQ(decoded.raster.Height(), kHeight);
    const LogoArea area = DrawLogoArea(decoded.raster, kLogoAreaWidth, kLogoAreaHeight, 127);
    // The left half is dark (20) and the right half is 200 or lighter, on either side of the
    // threshold of 127. The outermost dots of the top row show that both ends of the rows arrived
    // in their places.
    EXPECT_TRUE(area.IsBlack(0, 0));
    EXPECT_FALSE(area.IsBlack(kLogoAreaWidth - 1, 0));
}

// Large enough to be decoded into picture memory, and 64 bits a pixel: brought to 32 bits within
// its own buffer.
TEST_F(PictureFileTest, LargeSixteenBitPictureKeepsItsColours)
{
    constexpr int kWidth = 1500, kHeight = 1000;
    // Gives the four channels different patterns, alpha included: pixel (100, 10) has red 100,
    // green 10, blue 110 and alpha 310 % 256 = 54. Swapped channels, shifted rows or premultiplied
    // colours therefore show.
    auto colour = [](int x, int y) { return qRgba(x % 256, y % 256, (x + y) % 256, (x * 3 + y) % 256); };
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) image.setPixel(x, y, colour(x, y));
    // At 64 bits the pixels take 12,000,000 bytes and at 32 bits 6,000,000. Widening 8 bits to 16
    // and narrowing them again gives back the same value, so the comparison below can be exact.
    const DecodedPicture decoded =
        DecodePicture(Native(Save("large16.png", image.convertToFormat(QImage::Format_RGBA64))));
    ASSERT_EQ(decoded.result, PICTURE_DECODED);
    ASSERT_EQ(decoded.raster.Width(), kWidth);
    // Steps of 7 rows and 3 columns check 143 x 500 = 71,500 pixels spread over the picture.
    // ASSERT stops at the first wrong one, as a shifted buffer would otherwise print thousands of
    // failures.
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 3) ASSERT_EQ(decoded.raster.Pixel(x, y), colour(x, y)) << x << "," << y;
}

TEST_F(PictureFileTest, DotsFilesHoldExactlyTheAreaInBlackAndWhite)
{
    LogoArea area(100, 150);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 100; ++x)
            if ((x * 7 + y * 3) % 5 == 0) area.SetBlack(x, y);
    // The upper-case name shows that the extension chooses the format whatever its case.
    for (const QString name : {"area.png", "AREA.PBM"}) {
        SCOPED_TRACE(name.toStdString());
        std::string error;
        ASSERT_TRUE(SaveDots(Native(Path(name)), area, &error)) << error;
        QImageReader reader(Path(name));
        // One bit a pixel, so the file itself has no room for greys. It is asked before read(),
        // while the reader still stands at the picture.
        EXPECT_EQ(reader.imageFormat(), QImage::Format_Mono);
        const QImage image = reader.read();
        // The file covers the whole logo area, though the LogoArea was made as 100 x 150; the
        // comparison below runs over the full size too.
        ASSERT_EQ(image.size(), QSize(kLogoAreaWidth, kLogoAreaHeight));
        for (int y = 0; y < kLogoAreaHeight; ++y)
            for (int x = 0; x < kLogoAreaWidth; ++x)
                ASSERT_EQ(image.pixel(x, y), area.IsBlack(x, y) ? 0xFF000000u : 0xFFFFFFFFu) << x << "," << y;
    }

    std::string error;
    // An extension other than the supported ones must be refused before a file is created, as the
    // check for its existence shows.
    EXPECT_FALSE(SaveDots(Native(Path("area.gif")), area, &error));
    EXPECT_NE(error.find("area.gif"), std::string::npos);
    EXPECT_FALSE(QFile::exists(Path("area.gif")));
    EXPECT_FALSE(SaveDots(Native(Path("no/such/folder/area.png")), area, &error));
    // The same string held the message about area.gif, so finding area.png here also shows that
    // the second failure replaced it.
    EXPECT_NE(error.find("area.png"), std::string::npos);
}

}  // namespace
}  // namespace velior

namespace velior {
namespace {

int BlackDots(const LogoArea& area)
{
    // Counts over the full area and not just the part a picture covers, so stray dots outside it
    // are noticed as well.
    int black = 0;
    for (int y = 0; y < kLogoAreaHeight; ++y)
        for (int x = 0; x < kLogoAreaWidth; ++x) black += area.IsBlack(x, y) ? 1 : 0;
    return black;
}

// A shop's name in an SVG logo: drawn with the system's fonts, with no application object of the
// caller's (velior-cli has none), never a stop of the process.
TEST_F(PictureFileTest, SvgWithTextGivesItsLogo)
{
    const QString svg = Write("shop.svg",
                              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"192\" height=\"200\">"
                              "<text x=\"10\" y=\"80\" font-size=\"60\" font-family=\"DejaVu Sans\">Shop</text></svg>");
    const PictureLogo logo = MakePictureLogo(Native(svg), {});
    ASSERT_EQ(logo.result, PICTURE_DECODED);
    EXPECT_GT(BlackDots(logo.area), 200);  // the letters' strokes
    // A dot well below the baseline at y = 80 must be white. Together with the count this rules
    // out an area that is simply black.
    EXPECT_FALSE(logo.area.IsBlack(100, 150));
}

// A logo picture is one file: what it names outside itself (a neighbouring picture, a FIFO that
// would never answer, a stylesheet, an entity) is not loaded; an embedded picture is drawn.
TEST_F(PictureFileTest, SvgReferencesOutsideTheFileAreNotFollowed)
{
    // Large enough to cover half of the 192 x 200 document, so if the neighbour were loaded, it
    // would add far more dots than the embedded square has.
    QImage black(96, 200, QImage::Format_RGB32);
    black.fill(Qt::black);
    Save("neighbour.png", black);
    ASSERT_EQ(mkfifo(Native(Path("pipe.png")).c_str(), 0600), 0);
    // If this stylesheet were applied, the white background rectangle would turn black. Its text
    // also serves as the outside entity, which would appear as letters if it were expanded.
    Write("black.css", "rect { fill: black; } * { fill: black; stroke: black; }");
    // Base64 puts the small picture into the document itself, so drawing it needs no access to
    // another file.
    const QByteArray embedded = Read(Save("embedded.png", black.copy(0, 0, 20, 20))).toBase64();
    const QString svg = Write(
        "outside.svg",
        "<?xml version=\"1.0\"?>\n"
        "<?xml-stylesheet type=\"text/css\" href=\"black.css\"?>\n"
        "<!DOCTYPE svg [<!ENTITY outside SYSTEM \"black.css\">]>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"192\" "
        "height=\"200\">"
        "<style>@import url(black.css);</style>"
        "<rect x=\"0\" y=\"0\" width=\"192\" height=\"200\" fill=\"white\"/>"
        "<image x=\"96\" y=\"0\" width=\"96\" height=\"200\" xlink:href=\"neighbour.png\"/>"
        "<image x=\"0\" y=\"0\" width=\"96\" height=\"200\" href=\"" +
            Path("pipe.png").toUtf8() +
            "\"/>"
            "<image x=\"10\" y=\"10\" width=\"20\" height=\"20\" xlink:href=\"data:image/png;base64," +
            embedded +
            "\"/>"
            "<text x=\"50\" y=\"150\">&outside;</text>"
            "</svg>");
    const PictureLogo logo = MakePictureLogo(Native(svg), {});
    ASSERT_EQ(logo.result, PICTURE_DECODED);
    EXPECT_TRUE(logo.area.IsBlack(20, 20)) << "the embedded picture is drawn";
    // The square covers 400 dots, one for each unit of the document. The exact count catches the
    // neighbour, the stylesheet and the entity's text alike, since each of them would add black
    // outside the square.
    EXPECT_EQ(BlackDots(logo.area), 20 * 20) << "nothing from outside the file";
}

// gzip's framing around deflate, as an SVGZ holds its text.
QByteArray Gzipped(const QByteArray& text)
{
    // Adding 16 to the window bits, here 16 + 15 = 31, tells zlib to write a gzip header and
    // trailer instead of its own.
    constexpr int kGzipWindowBits = 16 + MAX_WBITS;
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound is asked after deflateInit2, so it counts the gzip framing in. With a buffer of
    // that size, a single call with Z_FINISH can take all the input and return Z_STREAM_END.
    QByteArray packed(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(text.size()))), '\0');
    // The cast is needed because next_in points to non-const bytes by default; deflate does not
    // write to its input.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // Cuts the buffer from the upper bound to the bytes really written. total_out is read before
    // deflateEnd releases the stream.
    packed.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return packed;
}

// An SVG embedded in an SVG is a document of its own, which the filter never sees: whatever its
// encoding or the type its URI claims, it is left out, so that what it names (a neighbouring
// picture, a FIFO that would never answer) is not read. A raster picture embedded beside it is
// drawn.
TEST_F(PictureFileTest, SvgInsideAnSvgIsLeftOut)
{
    // As large as the document, so one embedded SVG whose picture is followed turns the whole area
    // black instead of leaving 100 dots.
    QImage black(192, 200, QImage::Format_RGB32);
    black.fill(Qt::black);
    const QByteArray neighbour = Save("neighbour.png", black).toUtf8();
    const QByteArray fifo = Path("pipe.png").toUtf8();
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    // Builds an SVG that does nothing but show the picture at `path`. The path may itself be a
    // data URI, which is how the case nested twice is made.
    const auto inner = [](const QByteArray& path) {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"192\" "
               "height=\"200\"><image width=\"192\" height=\"200\" xlink:href=\"" +
               path + "\"/></svg>";
    };
    const QByteArray square = Read(Save("square.png", black.copy(0, 0, 10, 10))).toBase64();
    struct Case {
        const char* name;
        QByteArray uri;
    };
    // The FIFO last: read, it would stop the test for good.
    const std::vector<Case> cases = {
        {"base64", "data:image/svg+xml;base64," + inner(neighbour).toBase64()},
        {"percent-encoded", "data:image/svg+xml," + inner(neighbour).toPercentEncoding()},
        {"utf-8 text", "data:image/svg+xml;utf8," + inner(neighbour).replace('"', '\'').replace('<', "%3C")},
        {"gzipped", "data:image/svg+xml;base64," + Gzipped(inner(neighbour)).toBase64()},
        {"called a PNG", "data:image/png;base64," + inner(neighbour).toBase64()},
        {"nested twice",
         "data:image/svg+xml;base64," +
             inner("data:image/svg+xml;base64," + inner(neighbour).toBase64()).toBase64()},
        {"a FIFO", "data:image/svg+xml;base64," + inner(fifo).toBase64()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString svg = Write("nested.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                                "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"192\" "
                                                "height=\"200\"><image width=\"192\" height=\"200\" xlink:href=\"" +
                                                    c.uri +
                                                    "\"/><image x=\"20\" y=\"20\" width=\"10\" height=\"10\" "
                                                    "xlink:href=\"data:image/png;base64," +
                                                    square + "\"/></svg>");
        const PictureLogo logo = MakePictureLogo(Native(svg), {});
        ASSERT_EQ(logo.result, PICTURE_DECODED);
        // The 10 x 10 square is drawn after the nested SVG and must be the sole black. It also
        // shows that leaving one image out does not stop the rest of the document from being
        // drawn.
        EXPECT_EQ(BlackDots(logo.area), 10 * 10);
    }
}

// The pictures an SVG embeds count towards what its decoding may take: a small file that embeds
// a picture claiming 134 megapixels of 16-bit colour is refused with the figures before anything
// is decoded.
TEST_F(PictureFileTest, SvgEmbeddingTooDeepAPictureIsRefused)
{
    // The start of its pixel data too, which the reader looks for before it tells the size.
    const std::string deep = test::hostile::PngStart(11600, 11600, 16) + std::string("\0\0\0\x08IDAT", 8) +
                             std::string(12, '\0');
    const QString svg = Write("deep.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                          "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"192\" height=\"200\">"
                                          "<image width=\"192\" height=\"200\" xlink:href=\"data:image/png;base64," +
                                              QByteArray::fromStdString(deep).toBase64() + "\"/></svg>");
    const DecodedPicture decoded = DecodePicture(Native(svg));
    EXPECT_EQ(decoded.result, PICTURE_TOO_LARGE);
    // 11600 x 11600 pixels at 8 bytes are 1,076,480,000 bytes, about 1026.6 MB, shown as 1027. The
    // size in the message is the SVG's own 192 x 200, while the memory includes the picture inside
    // it.
    EXPECT_NE(DescribeDecodeResult(decoded.Outcome(), Native(svg))
                  .find("192 x 200 точек, для чтения нужно 1027 МБ памяти, а можно не больше 768 МБ"),
              std::string::npos);
}

// 24-bit TGA, stored bottom up as most writers do: it has no signature, and reaches its own reader
// (which takes TGA 2.0 files, with their footer).
TEST_F(PictureFileTest, TgaReachesItsOwnReader)
{
    // The length is passed because the header holds zero bytes. Width and height follow with the
    // low byte first.
    QByteArray tga("\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12);
    test::PutLe16(tga, kPatternWidth);
    test::PutLe16(tga, kPatternHeight);
    tga += QByteArray("\x18\x00", 2);
    // Runs from the last row to the first to match the bottom-up order. A pixel is three equal
    // bytes, so the order of the colour channels plays no part here.
    for (int y = kPatternHeight - 1; y >= 0; --y)
        for (int x = 0; x < kPatternWidth; ++x) tga += QByteArray(3, PatternIsBlack(x, y) ? '\x00' : '\xFF');
    // The footer is 26 bytes: 8 zeros and an 18-byte signature, whose closing zero is part of it
    // and is kept by the explicit length.
    tga += QByteArray(8, '\0') + QByteArray("TRUEVISION-XFILE.\0", 18);
    const PictureLogo logo = MakePictureLogo(Native(Write("pattern.tga", tga)), {kPatternWidth, kPatternHeight, 127});
    ASSERT_EQ(logo.result, PICTURE_DECODED);
    EXPECT_EQ(logo.area, DrawLogoArea(PatternRaster(), kPatternWidth, kPatternHeight, 127));
}

// A name in another encoding (cp1251 bytes, as older systems and archives leave them) is opened by
// its bytes.
TEST_F(PictureFileTest, NameThatIsNotUtf8Opens)
{
    const QByteArray png = Read(Save("a.png", PatternImage(QImage::Format_RGB32)));
    // These bytes are not valid UTF-8, and a QString could not carry them unchanged. The name is
    // therefore put together as a std::string and goes to the decoder without Native().
    const std::string name = Native(dir.path()) + "/\xCB\xEE\xE3\xEE\xF2\xE8\xEF.png";  // "Логотип" in cp1251
    {
        QFile file;
        // Opened with fopen, which takes the name as bytes, and then handed to QFile, which closes
        // the handle itself because of AutoCloseHandle. The inner block ends before decoding, so
        // the data is flushed and the file closed by then.
        ASSERT_TRUE(file.open(std::fopen(name.c_str(), "wb"), QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        file.write(png);
    }
    EXPECT_EQ(DecodePicture(name).result, PICTURE_DECODED);
}

}  // namespace
}  // namespace velior
