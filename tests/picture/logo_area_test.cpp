#include "picture/logo_area.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "picture/dither.h"
#include "picture/grey_level.h"
#include "picture/logo_preview.h"
#include "picture/proportions.h"

namespace velior {
namespace {

constexpr Argb kBlack = 0xFF000000;
constexpr Argb kWhite = 0xFFFFFFFF;

Raster Filled(int width, int height, Argb colour)
{
    return Raster::FromPixels(std::vector<Argb>(static_cast<std::size_t>(width) * height, colour), width, height);
}

std::vector<std::uint8_t> Bytes(const LogoArea& area, int y)
{
    auto row = area.Row(y);
    return {row.begin(), row.end()};
}

// A dot as a row command sends it; false left of the area.
bool Sent(const LogoArea& area, int x, int y)
{
    return x >= 0 && (area.Row(y)[x / 8] & (0x80 >> (x % 8))) != 0;
}

Raster Noise(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<Argb> pixels(static_cast<std::size_t>(width) * height);
    for (Argb& p : pixels) p = random() % 2 ? kBlack : kWhite;
    return Raster::FromPixels(std::move(pixels), width, height);
}

// The dots of the display rectangle, row by row ('#' black).
std::vector<std::string> Dots(const LogoArea& area)
{
    std::vector<std::string> rows;
    for (int y = 0; y < area.DisplayHeight(); ++y) {
        std::string row;
        for (int x = area.DisplayLeft(); x < area.DisplayLeft() + area.DisplayWidth(); ++x)
            row += area.IsBlack(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// Rows of dots turned a quarter clockwise: the bottom row becomes the first column.
std::vector<std::string> TurnedRows(const std::vector<std::string>& rows)
{
    std::vector<std::string> turned(rows[0].size(), std::string(rows.size(), ' '));
    for (std::size_t y = 0; y < turned.size(); ++y)
        for (std::size_t x = 0; x < rows.size(); ++x) turned[y][x] = rows[rows.size() - 1 - x][y];
    return turned;
}

TEST(LogoArea, ThresholdJudgesGreyLevel)
{
    struct Case {
        std::string name;
        Argb pixel;
        int threshold;
        bool black;
    };
    const std::vector<Case> cases = {
        {"grey exactly at the threshold stays white", 0xFF646464, 100, false},
        {"grey one below the threshold is black", 0xFF636464, 100, true},      // 299 / 3 = 99
        {"the remainder of the division is dropped", 0xFF656464, 100, false},  // 301 / 3 = 100
        {"threshold 0 leaves even black white", kBlack, 0, false},
        {"threshold 255 blackens grey 254", 0xFFFEFFFF, 255, true},
        {"threshold 255 keeps pure white", kWhite, 255, false},
        {"threshold 1 blackens grey 0", 0xFF010100, 1, true},  // 2 / 3 = 0
        {"threshold 1 keeps grey 1 white", 0xFF010101, 1, false},
        {"a threshold above 255 counts as 255", kWhite, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LogoArea area = DrawLogoArea(Filled(3, 2, c.pixel), 3, 2, c.threshold);
        EXPECT_EQ(area.IsBlack(0, 0), c.black);
        EXPECT_EQ(area.IsBlack(2, 1), c.black);
    }
}

// A pixel lies on white paper by its alpha: each channel becomes (c x a + 255 x (255 - a) + 127) / 255
// before the grey level. Every alpha is judged at the thresholds just around its composited grey.
TEST(LogoArea, TransparencyIsLaidOverWhite)
{
    struct Case {
        std::string name;
        Argb pixel;
        int compositedGrey;
    };
    const std::vector<Case> cases = {
        {"transparent black is paper", 0x00000000, 255},
        {"alpha 1 over black", 0x01000000, 254},  // (255 x 254 + 127) / 255
        {"alpha 127 over black", 0x7F000000, 128},
        {"alpha 254 over black", 0xFE000000, 1},
        {"opaque black", 0xFF000000, 0},
        {"transparent grey is paper", 0x00646464, 255},
        {"alpha 1 over grey", 0x01646464, 254},    // (100 + 255 x 254 + 127) / 255 = 254
        {"alpha 127 over grey", 0x7F646464, 178},  // (12700 + 32640 + 127) / 255 = 178
        {"alpha 254 over grey", 0xFE646464, 101},  // (25400 + 255 + 127) / 255 = 101
        {"opaque grey", 0xFF646464, 100},
        {"half-transparent red, green and blue", 0x80FF4000, (255 + 159 + 127) / 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GreyLevel(c.pixel), static_cast<unsigned>(c.compositedGrey));
        for (int threshold : {c.compositedGrey, c.compositedGrey + 1}) {
            if (threshold > kMaxThreshold) continue;
            const LogoArea area = DrawLogoArea(Filled(2, 2, c.pixel), 2, 2, threshold);
            EXPECT_EQ(area.IsBlack(1, 1), c.compositedGrey < threshold) << "threshold " << threshold;
        }
    }
}

// The shortcut for the division by 255 holds for every channel and alpha, and so does the sum laid
// over ink, (c x a + 127) / 255 a channel, taken from the sum laid over white.
TEST(LogoArea, CompositingMatchesItsFormulaEverywhere)
{
    for (unsigned alpha = 0; alpha <= 255; ++alpha)
        for (unsigned channel = 0; channel <= 255; ++channel) {
            ASSERT_EQ(CompositeOverWhite(channel, alpha), (channel * alpha + 255 * (255 - alpha) + 127) / 255)
                << channel << " at alpha " << alpha;
            const Argb pixel = alpha << 24 | channel << 16 | (255 - channel) << 8 | channel / 2;
            ASSERT_EQ(ChannelSumOverInk(pixel), (channel * alpha + 127) / 255 + ((255 - channel) * alpha + 127) / 255 +
                                                    (channel / 2 * alpha + 127) / 255)
                << channel << " at alpha " << alpha;
        }
}

// Dot (x, y) shows the picture's pixel (floor((x + 0.5) * w / W), floor((y + 0.5) * h / H)),
// whether the picture is shrunk, enlarged or kept; everything outside W x H stays white.
TEST(LogoArea, CentreSamplingPicksTheFormulasPixel)
{
    struct Case {
        int pictureWidth, pictureHeight, width, height;
    };
    std::mt19937 random(4242);
    for (const Case& c : {Case{5, 3, 3, 2}, Case{3, 2, 8, 7}, Case{7, 7, 7, 7}, Case{1000, 999, 192, 200},
                          Case{1, 1, 192, 200}, Case{191, 13, 100, 5}}) {
        SCOPED_TRACE(std::to_string(c.pictureWidth) + "x" + std::to_string(c.pictureHeight) + " at " +
                     std::to_string(c.width) + "x" + std::to_string(c.height));
        std::vector<Argb> pixels(static_cast<std::size_t>(c.pictureWidth) * c.pictureHeight);
        for (Argb& p : pixels) p = random() % 2 ? kBlack : kWhite;
        const Raster picture = Raster::FromPixels(pixels, c.pictureWidth, c.pictureHeight);
        const LogoArea area = DrawLogoArea(picture, c.width, c.height, 127);
        for (int y = 0; y < kLogoAreaHeight; ++y) {
            for (int x = 0; x < kLogoAreaWidth; ++x) {
                bool expected = false;
                if (x < c.width && y < c.height) {
                    const auto sx = static_cast<int>(std::floor((x + 0.5) * c.pictureWidth / c.width));
                    const auto sy = static_cast<int>(std::floor((y + 0.5) * c.pictureHeight / c.height));
                    expected = picture.Pixel(sx, sy) == kBlack;
                }
                ASSERT_EQ(area.IsBlack(x, y), expected) << "dot " << x << "," << y;
            }
        }
    }
}

// The 3 x 2 picture "ab c / d e f" with a and b black, shown upright by each EXIF orientation: the
// upright picture as EXIF defines it, row by row ('#' black). Drawn at its upright size and at
// twice that, the logo is the upright picture.
TEST(LogoArea, OrientationShowsThePictureUpright)
{
    const Raster stored = Raster::FromPixels({kBlack, kBlack, kWhite, kWhite, kWhite, kWhite}, 3, 2);
    struct Case {
        Orientation orientation;
        std::vector<std::string> upright;
    };
    const std::vector<Case> cases = {
        {Orientation::TOP_LEFT, {"##.", "..."}},          // a b c / d e f
        {Orientation::TOP_RIGHT, {".##", "..."}},         // c b a / f e d
        {Orientation::BOTTOM_RIGHT, {"...", ".##"}},      // f e d / c b a
        {Orientation::BOTTOM_LEFT, {"...", "##."}},       // d e f / a b c
        {Orientation::LEFT_TOP, {"#.", "#.", ".."}},      // a d / b e / c f
        {Orientation::RIGHT_TOP, {".#", ".#", ".."}},     // d a / e b / f c
        {Orientation::RIGHT_BOTTOM, {"..", ".#", ".#"}},  // f c / e b / d a
        {Orientation::LEFT_BOTTOM, {"..", "#.", "#."}},   // c f / b e / a d
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        const Raster picture = stored.Oriented(c.orientation);
        const int width = static_cast<int>(c.upright[0].size());
        const int height = static_cast<int>(c.upright.size());
        EXPECT_EQ(picture.UprightWidth(), width);
        EXPECT_EQ(picture.UprightHeight(), height);
        for (int scale : {1, 2}) {
            const LogoArea area = DrawLogoArea(picture, width * scale, height * scale, 127);
            for (int y = 0; y < height * scale; ++y)
                for (int x = 0; x < width * scale; ++x)
                    EXPECT_EQ(area.IsBlack(x, y), c.upright[y / scale][x / scale] == '#')
                        << "dot " << x << "," << y << " at scale " << scale;
        }
    }
}

// The dots left of the display width are kept also in the byte where the width falls; the rest of
// that byte and every byte after it are 0.
TEST(LogoArea, DisplayWidthCutsExactlyAtItsColumn)
{
    struct Case {
        int width;
        std::vector<std::uint8_t> leadingBytes;  // then zeros up to 24
    };
    for (const Case& c : {Case{100, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0xF0}},
                          Case{96, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}}, Case{0, {}},
                          Case{1, {0x80}}, Case{192, std::vector<std::uint8_t>(24, 255)}}) {
        SCOPED_TRACE(c.width);
        const LogoArea area = DrawLogoArea(Filled(192, 200, kBlack), c.width, 3, 127);
        auto expected = c.leadingBytes;
        expected.resize(kLogoRowBytes, 0);
        EXPECT_EQ(Bytes(area, 0), expected);
        EXPECT_EQ(Bytes(area, 2), expected);
        EXPECT_EQ(Bytes(area, 3), std::vector<std::uint8_t>(kLogoRowBytes, 0)) << "below the display height";
    }
}

// "По центру": the dots move as they are to the middle of the 192 columns; of an odd number of
// empty columns the odd one is on the right. Centring again changes nothing.
TEST(LogoArea, CentringSplitsTheEmptyColumns)
{
    struct Case {
        int width, left;
    };
    const Raster picture = Noise(50, 30, 17);
    for (const Case& c : {Case{100, 46}, Case{101, 45}, Case{191, 0}, Case{190, 1}, Case{1, 95}, Case{192, 0},
                          Case{0, 96}, Case{7, 92}}) {
        SCOPED_TRACE(c.width);
        const LogoArea atLeft = DrawLogoArea(picture, c.width, 30, 127);
        LogoArea centred = atLeft;
        centred.Centre();
        EXPECT_EQ(centred.DisplayLeft(), c.left);
        for (int y = 0; y < kLogoAreaHeight; ++y)
            for (int x = 0; x < kLogoAreaWidth; ++x)
                ASSERT_EQ(Sent(centred, x, y), Sent(atLeft, x - c.left, y)) << "dot " << x << "," << y;
        EXPECT_EQ(Dots(centred), Dots(atLeft));
        LogoArea again = centred;
        again.Centre();
        EXPECT_EQ(again, centred);
    }
}

// "Негатив": inside the display rectangle black and white swap, wherever the rectangle stands and
// wherever its edges fall in a byte; every dot around it stays white.
TEST(LogoArea, NegativeSwapsInsideTheLogoOnly)
{
    struct Case {
        int width, height;
        bool centred;
    };
    const Raster picture = Noise(40, 40, 23);
    for (const Case& c : {Case{100, 50, false}, Case{101, 200, true}, Case{192, 1, false}, Case{13, 9, true},
                          Case{0, 20, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + (c.centred ? ", centred" : ""));
        LogoArea plain = DrawLogoArea(picture, c.width, c.height, 127);
        LogoArea negative = plain;
        negative.Invert();
        if (c.centred) {
            plain.Centre();
            negative.Centre();
        }
        const int left = plain.DisplayLeft();
        for (int y = 0; y < kLogoAreaHeight; ++y) {
            for (int x = 0; x < kLogoAreaWidth; ++x) {
                const bool inside = x >= left && x < left + c.width && y < c.height;
                ASSERT_EQ(Sent(negative, x, y), inside && !Sent(plain, x, y)) << "dot " << x << "," << y;
            }
        }
    }
}

// "Повернуть" on the 3 x 2 picture "a b c / d e f" with a and b black: the four turns clockwise.
// Over every EXIF orientation, each turn shows the upright picture turned, and a turn
// anticlockwise is three clockwise.
TEST(LogoArea, TurnsShowTheUprightPictureTurned)
{
    const Raster stored = Raster::FromPixels({kBlack, kBlack, kWhite, kWhite, kWhite, kWhite}, 3, 2);
    auto dotsOf = [](const Raster& picture) {
        return Dots(DrawLogoArea(picture, picture.UprightWidth(), picture.UprightHeight(), 127));
    };
    const std::vector<std::vector<std::string>> turns = {
        {"##.", "..."},         // a b c / d e f
        {".#", ".#", ".."},     // d a / e b / f c
        {"...", ".##"},         // f e d / c b a
        {"..", "#.", "#."},     // c f / b e / a d
    };
    for (int turn = 0; turn < 4; ++turn)
        EXPECT_EQ(dotsOf(stored.Oriented(TurnedClockwise(Orientation::TOP_LEFT, turn))), turns[turn])
            << turn << " turns";

    for (unsigned exif = 1; exif <= 8; ++exif) {
        const Orientation orientation = OrientationFromExif(exif);
        std::vector<std::string> expected = dotsOf(stored.Oriented(orientation));
        for (int turn = 0; turn < 4; ++turn) {
            EXPECT_EQ(dotsOf(stored.Oriented(TurnedClockwise(orientation, turn))), expected)
                << "EXIF " << exif << ", " << turn << " turns";
            expected = TurnedRows(expected);
        }
        EXPECT_EQ(TurnedClockwise(orientation, -1), TurnedClockwise(orientation, 3));
        EXPECT_EQ(TurnedClockwise(orientation, 4), orientation);
    }
}

TEST(LogoArea, DotsOutsideTheDisplayAreNeverSet)
{
    LogoArea area(10, 4);
    area.SetBlack(10, 0);
    area.SetBlack(0, 4);
    area.SetBlack(-1, 0);
    area.SetBlack(9, 3);
    EXPECT_EQ(area, [] {
        LogoArea one(10, 4);
        one.SetBlack(9, 3);
        return one;
    }());
    EXPECT_TRUE(area.IsBlack(9, 3));
    EXPECT_EQ(LogoArea(500, -4).DisplayWidth(), kLogoAreaWidth);
    EXPECT_EQ(LogoArea(500, -4).DisplayHeight(), 0);
}

TEST(LogoPreview, FreshPictureGetsItsBlackAndWhiteCopyAtAnyThreshold)
{
    LogoPreview preview;
    EXPECT_FALSE(preview.HasPicture());
    EXPECT_FALSE(preview.HasBlackAndWhite());

    preview.SetThreshold(0);
    preview.LoadPicture(Filled(4, 4, kBlack));
    EXPECT_TRUE(preview.HasBlackAndWhite()) << "threshold 0 right after a load still makes the copy";
    EXPECT_EQ(preview.AppliedThreshold(), 0);
    EXPECT_FALSE(preview.Area().IsBlack(0, 0)) << "no grey level is below 0";

    preview.SetThreshold(128);
    EXPECT_EQ(preview.AppliedThreshold(), 128);
    EXPECT_TRUE(preview.Area().IsBlack(191, 199));
}

TEST(LogoPreview, UndecodedPictureIsPresentWithoutBlackAndWhite)
{
    LogoPreview preview;
    preview.LoadPicture(Filled(4, 4, kBlack));
    preview.LoadPicture(Raster{});
    EXPECT_TRUE(preview.HasPicture());
    EXPECT_FALSE(preview.HasImage());
    EXPECT_FALSE(preview.HasBlackAndWhite()) << "the old copy goes with the old picture";
    EXPECT_EQ(preview.AppliedThreshold(), 0);
    EXPECT_EQ(preview.Area(), LogoArea(kLogoAreaWidth, kLogoAreaHeight));

    preview.SetThreshold(200);
    EXPECT_FALSE(preview.HasBlackAndWhite());
}

// Dropping the picture releases its memory at once, so the next one decodes with no other beside it.
TEST(LogoPreview, DroppedPictureIsReleased)
{
    auto pixels = std::make_shared<std::vector<Argb>>(16, kBlack);
    const std::weak_ptr<std::vector<Argb>> held = pixels;
    LogoPreview preview;
    preview.LoadPicture(Raster(pixels, pixels->data(), 4, 4, 16));
    pixels.reset();
    ASSERT_FALSE(held.expired());

    preview.DropPicture();
    EXPECT_TRUE(held.expired());
    EXPECT_FALSE(preview.HasPicture());
    EXPECT_FALSE(preview.HasBlackAndWhite());
    EXPECT_EQ(preview.Area(), LogoArea(kLogoAreaWidth, kLogoAreaHeight));
}

TEST(LogoPreview, SizeChangesRedrawAndClamp)
{
    LogoPreview preview;
    preview.LoadPicture(Filled(4, 4, kBlack));
    preview.SetLogoSize(100, 50);
    EXPECT_TRUE(preview.Area().IsBlack(99, 49));
    EXPECT_FALSE(preview.Area().IsBlack(100, 49));
    EXPECT_FALSE(preview.Area().IsBlack(99, 50));

    preview.SetLogoSize(1000, -5);
    EXPECT_EQ(preview.DisplayWidth(), kLogoAreaWidth);
    EXPECT_EQ(preview.DisplayHeight(), 0);
    EXPECT_FALSE(preview.Area().IsBlack(0, 0));
    preview.SetThreshold(-3);
    EXPECT_EQ(preview.Threshold(), 0);
}

// The choices of the window at start give today's dots; turned on, they compose in one order: the
// threshold or halftone, then the negative inside the logo, then the logo moved to the middle.
TEST(LogoPreview, ChoicesComposeAndOffGivesTheThresholdsDots)
{
    const Raster picture = Noise(640, 480, 5);
    LogoPreview preview;
    preview.LoadPicture(picture);
    preview.SetLogoSize(101, 77);
    const LogoArea plain = DrawLogoArea(picture, 101, 77, 127);
    EXPECT_EQ(preview.Area(), plain);

    preview.SetHalftone(Halftone::ORDERED);
    preview.SetNegative(true);
    preview.SetCentred(true);
    LogoArea expected = DitherLogoArea(ReducedGrey(picture), 101, 77, 127, Halftone::ORDERED);
    expected.Invert();
    expected.Centre();
    EXPECT_EQ(preview.Area(), expected);
    EXPECT_EQ(preview.HalftoneMethod(), Halftone::ORDERED);

    preview.SetHalftone(Halftone::NONE);
    preview.SetNegative(false);
    preview.SetCentred(false);
    EXPECT_EQ(preview.Area(), plain);

    // Without a picture the area stays white, centred or not, negative or not.
    preview.SetNegative(true);
    preview.SetCentred(true);
    preview.DropPicture();
    EXPECT_EQ(preview.Area().DisplayLeft(), 45);
    for (int y = 0; y < kLogoAreaHeight; ++y) EXPECT_EQ(Bytes(preview.Area(), y), Bytes(LogoArea(), y));
}

// Turning works on the picture the preview holds, in threshold and halftone alike, and follows its
// own EXIF orientation; kept proportions turn the logo with it, a size set freely stays.
TEST(LogoPreview, TurningFollowsThroughSizeAndHalftone)
{
    const Raster picture = Noise(300, 100, 9);
    LogoPreview preview;
    preview.SetKeepProportions(true);
    preview.LoadPicture(picture);
    EXPECT_EQ(LogoSize(preview.DisplayWidth(), preview.DisplayHeight()), LogoSize(192, 64));

    preview.TurnClockwise();
    EXPECT_EQ(preview.QuarterTurns(), 1);
    EXPECT_EQ(LogoSize(preview.DisplayWidth(), preview.DisplayHeight()), LogoSize(64, 192));
    EXPECT_EQ(preview.Area(), DrawLogoArea(picture.Oriented(Orientation::RIGHT_TOP), 64, 192, 127));

    preview.SetHalftone(Halftone::ATKINSON);
    EXPECT_EQ(preview.Area(),
              DitherLogoArea(ReducedGrey(picture.Oriented(Orientation::RIGHT_TOP)), 64, 192, 127, Halftone::ATKINSON));
    preview.TurnClockwise();  // the reduced copy, made above, turns with the picture
    EXPECT_EQ(LogoSize(preview.DisplayWidth(), preview.DisplayHeight()), LogoSize(192, 64));
    EXPECT_EQ(preview.Area(), DitherLogoArea(ReducedGrey(picture.Oriented(Orientation::BOTTOM_RIGHT)), 192, 64, 127,
                                             Halftone::ATKINSON));

    // A new picture keeps the turn, after its own orientation: three turns on a picture stored a
    // quarter anticlockwise of upright show it as stored.
    preview.SetHalftone(Halftone::NONE);
    preview.SetQuarterTurns(-1);
    EXPECT_EQ(preview.QuarterTurns(), 3);
    preview.LoadPicture(picture.Oriented(Orientation::RIGHT_TOP));
    EXPECT_EQ(preview.Area(), DrawLogoArea(picture, preview.DisplayWidth(), preview.DisplayHeight(), 127));

    preview.SetKeepProportions(false);
    preview.SetLogoSize(150, 30);
    preview.TurnClockwise();
    EXPECT_EQ(LogoSize(preview.DisplayWidth(), preview.DisplayHeight()), LogoSize(150, 30));
    EXPECT_EQ(preview.Area(), DrawLogoArea(picture.Oriented(Orientation::RIGHT_TOP), 150, 30, 127));
}

}  // namespace
}  // namespace velior
