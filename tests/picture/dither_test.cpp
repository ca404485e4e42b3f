// Halftones: the reduced picture's box sums, the area averages, the serpentine error diffusion,
// Atkinson's and the ordered pattern, in every orientation; the automatic threshold; and the sizes
// that keep a picture's proportion.

#include "picture/dither.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "picture/auto_threshold.h"
#include "picture/grey_level.h"
#include "picture/logo_preview.h"
#include "picture/proportions.h"

namespace velior {
namespace {

constexpr Argb kWhite = 0xFFFFFFFF;

Raster Noise(int width, int height, unsigned seed, bool translucent)
{
    std::mt19937 random(seed);
    std::vector<Argb> pixels(static_cast<std::size_t>(width) * height);
    for (Argb& p : pixels) p = static_cast<Argb>(random()) | (translucent ? 0u : 0xFF000000u);
    return Raster::FromPixels(std::move(pixels), width, height);
}

Raster Flat(int width, int height, Argb colour)
{
    return Raster::FromPixels(std::vector<Argb>(static_cast<std::size_t>(width) * height, colour), width, height);
}

std::vector<std::string> Dots(const LogoArea& area)
{
    std::vector<std::string> rows;
    for (int y = 0; y < area.DisplayHeight(); ++y) {
        std::string row;
        for (int x = 0; x < area.DisplayWidth(); ++x) row += area.IsBlack(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

const Orientation kOrientations[] = {
    Orientation::TOP_LEFT, Orientation::TOP_RIGHT, Orientation::BOTTOM_RIGHT, Orientation::BOTTOM_LEFT,
    Orientation::LEFT_TOP, Orientation::RIGHT_TOP, Orientation::RIGHT_BOTTOM, Orientation::LEFT_BOTTOM,
};

// The picture turned upright into pixels of its own, by EXIF's definition of each orientation.
Raster MadeUpright(const Raster& stored)
{
    const int w = stored.Width(), h = stored.Height();
    const int uw = stored.UprightWidth(), uh = stored.UprightHeight();
    std::vector<Argb> pixels;
    for (int uy = 0; uy < uh; ++uy) {
        for (int ux = 0; ux < uw; ++ux) {
            int x = ux, y = uy;
            switch (stored.PictureOrientation()) {
                case Orientation::TOP_LEFT:
                    break;
                case Orientation::TOP_RIGHT:
                    x = w - 1 - ux;
                    break;
                case Orientation::BOTTOM_RIGHT:
                    x = w - 1 - ux, y = h - 1 - uy;
                    break;
                case Orientation::BOTTOM_LEFT:
                    y = h - 1 - uy;
                    break;
                case Orientation::LEFT_TOP:
                    x = uy, y = ux;
                    break;
                case Orientation::RIGHT_TOP:
                    x = uy, y = h - 1 - ux;
                    break;
                case Orientation::RIGHT_BOTTOM:
                    x = w - 1 - uy, y = h - 1 - ux;
                    break;
                case Orientation::LEFT_BOTTOM:
                    x = w - 1 - uy, y = ux;
                    break;
            }
            pixels.push_back(stored.Pixel(x, y));
        }
    }
    return Raster::FromPixels(std::move(pixels), uw, uh);
}

// Blocks are whole pixels up to 400 a side; above, blocks of floor(size / 400) pixels, the last
// one narrower. Each box sums exactly its pixels, laid over white and over ink.
TEST(ReducedGrey, BoxesSumExactlyTheirPixels)
{
    struct Case {
        int width, height, blockWidth, blockHeight;
    };
    for (const Case& c : {Case{37, 23, 1, 1}, Case{1003, 850, 2, 2}, Case{401, 1999, 1, 4}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const Raster picture = Noise(c.width, c.height, 7, true);
        const ReducedGrey reduced(picture);
        const int columns = (c.width + c.blockWidth - 1) / c.blockWidth;
        const int rows = (c.height + c.blockHeight - 1) / c.blockHeight;
        ASSERT_EQ(reduced.UprightColumns(), columns);
        ASSERT_EQ(reduced.UprightRows(), rows);
        for (const auto& [c0, c1, r0, r1] :
             {std::array{0, columns, 0, rows}, std::array{0, 1, 0, 1}, std::array{columns - 1, columns, rows - 1, rows},
              std::array{columns / 3, columns / 2, rows / 5, rows - 1}}) {
            std::uint64_t sum = 0, sumOverInk = 0, pixels = 0;
            for (int y = r0 * c.blockHeight; y < std::min(c.height, r1 * c.blockHeight); ++y) {
                for (int x = c0 * c.blockWidth; x < std::min(c.width, c1 * c.blockWidth); ++x) {
                    sum += ChannelSum(picture.Pixel(x, y));
                    sumOverInk += ChannelSumOverInk(picture.Pixel(x, y));
                    ++pixels;
                }
            }
            const ReducedGrey::Box box = reduced.Sum(c0, c1, r0, r1);
            EXPECT_EQ(box.channelSum, sum) << c0 << ".." << c1 << " x " << r0 << ".." << r1;
            EXPECT_EQ(box.ChannelSumOverInk(), sumOverInk);
            EXPECT_EQ(box.pixels, pixels);
        }
    }
}

// Whether the orientation is applied through the lookups or the picture is turned in memory, the
// same dots come, in dither and threshold modes alike (sizes that make whole blocks only).
TEST(Dither, OrientationGivesTheSameDotsAsAPictureTurnedInMemory)
{
    const Raster stored = Noise(1200, 800, 11, false);
    for (Orientation orientation : kOrientations) {
        SCOPED_TRACE(static_cast<int>(orientation));
        const Raster oriented = stored.Oriented(orientation);
        const Raster upright = MadeUpright(oriented);
        for (const auto& [width, height] : {std::pair{192, 200}, std::pair{101, 37}}) {
            EXPECT_EQ(DitherLogoArea(ReducedGrey(oriented), width, height, 127),
                      DitherLogoArea(ReducedGrey(upright), width, height, 127));
            EXPECT_EQ(DrawLogoArea(oriented, width, height, 127), DrawLogoArea(upright, width, height, 127));
        }
    }
}

// A flat grey of 100 at four by two dots, worked by hand in sixteenths of a grey level: the first
// row runs left to right, the second right to left; 7/16 of an error goes ahead, 3/16, 5/16 and
// the rest below. Run left to right, the second row would start with a black dot.
TEST(Dither, SerpentineErrorDiffusionWorkedExample)
{
    const ReducedGrey reduced(Flat(4, 2, 0xFF646464));
    EXPECT_EQ(Dots(DitherLogoArea(reduced, 4, 2, 127)), (std::vector<std::string>{"#.##", ".##."}));
}

// Each dot is the mean of its box: [0, 2) and [2, 5) of five pixels, greys 0 255 | 0 255 255. The
// first box's mean, 127.5, is white at threshold 127 and black at 128; its error then decides the
// second dot, of mean 170. Without a halftone each mean meets the threshold alone.
TEST(Dither, DotsAreTheMeansOfTheirBoxes)
{
    const ReducedGrey reduced(Raster::FromPixels({0xFF000000, kWhite, 0xFF000000, kWhite, kWhite}, 5, 1));
    EXPECT_EQ(Dots(DitherLogoArea(reduced, 2, 1, 127)), (std::vector<std::string>{".#"}));
    EXPECT_EQ(Dots(DitherLogoArea(reduced, 2, 1, 128)), (std::vector<std::string>{"#."}));
    EXPECT_EQ(Dots(DitherLogoArea(reduced, 2, 1, 171, Halftone::NONE)), (std::vector<std::string>{"##"}));
    EXPECT_EQ(Dots(DitherLogoArea(reduced, 2, 1, 128, Halftone::NONE)), (std::vector<std::string>{"#."}));
}

// Atkinson's on a flat grey of 128 (2048 sixteenths; the threshold 127 is 2032), every row left to
// right. The first row by hand: 2048 is white, error -2032, -254 to each of six; 1794 black, +224
// each; 2018 black, +252 each; 2524 white, -194 each; 2106 white, -246 each; 1608 black.
TEST(Dither, AtkinsonWorkedExample)
{
    const ReducedGrey reduced(Flat(6, 4, 0xFF808080));
    EXPECT_EQ(Dots(DitherLogoArea(reduced, 6, 4, 127, Halftone::ATKINSON)),
              (std::vector<std::string>{".##..#", "#..##.", "#..##.", ".##..#"}));
}

// The 8 x 8 Bayer pattern on flat greys: grey g is black where 4m + 1 > g for the cell's m of 0 to
// 63, so half the cells (a checkerboard) at 127, the cells from 48 up (odd rows, even columns) at
// 191, all but the cells below 16 at 64. The pattern repeats every 8 dots each way.
TEST(Dither, OrderedPatternsOnFlatGreys)
{
    struct Case {
        std::string name;
        Argb colour;
        std::vector<std::string> tile;  // 8 x 8
    };
    const std::vector<std::string> checkerboard = {".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.",
                                                   ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#."};
    const std::vector<Case> cases = {
        {"grey 127: half", 0xFF7F7F7F, checkerboard},
        {"grey 191: a quarter",
         0xFFBFBFBF,
         {"........", "#.#.#.#.", "........", "#.#.#.#.", "........", "#.#.#.#.", "........", "#.#.#.#."}},
        {"grey 64: three quarters",
         0xFF404040,
         {".#.#.#.#", "########", ".#.#.#.#", "########", ".#.#.#.#", "########", ".#.#.#.#", "########"}},
        {"white", kWhite, std::vector<std::string>(8, "........")},
        {"black", 0xFF000000, std::vector<std::string>(8, "########")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> dots = Dots(DitherLogoArea(ReducedGrey(Flat(20, 12, c.colour)), 20, 12, 127,
                                                                  Halftone::ORDERED));
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 20; ++x) ASSERT_EQ(dots[y][x], c.tile[y % 8][x % 8]) << "dot " << x << "," << y;
    }
}

// Over a large area the share of black dots is the darkness of the grey, for Floyd-Steinberg and the
// ordered pattern; white stays white, black black; transparency is paper; nothing falls outside the
// display. Atkinson's drops a quarter of each error, so a light grey stays paper and a dark one
// turns solid where the others put a sprinkle of dots.
TEST(Dither, InkFollowsTheGreyLevel)
{
    struct Case {
        std::string name;
        Argb colour;
        double black;          // share of the display's dots
        double atkinsonBlack;  // where Atkinson's differs
    };
    const std::vector<Case> cases = {
        {"white", kWhite, 0.0, 0.0},
        {"black", 0xFF000000, 1.0, 1.0},
        {"grey 64", 0xFF404040, 0.75, -1},
        {"grey 191", 0xFFBFBFBF, 0.25, -1},
        {"grey 230", 0xFFE6E6E6, 25 / 255.0, 0.0},
        {"grey 25", 0xFF191919, 230 / 255.0, 1.0},
        {"transparent black", 0x00000000, 0.0, 0.0},
        {"half-transparent black", 0x80000000, 0.5, -1},
    };
    for (const Case& c : cases) {
        const ReducedGrey reduced(Flat(3000, 2000, c.colour));
        for (Halftone method : {Halftone::FLOYD_STEINBERG, Halftone::ORDERED, Halftone::ATKINSON}) {
            SCOPED_TRACE(c.name + ", method " + std::to_string(static_cast<int>(method)));
            const LogoArea area = DitherLogoArea(reduced, 150, 120, 127, method);
            int black = 0;
            for (int y = 0; y < kLogoAreaHeight; ++y)
                for (int x = 0; x < kLogoAreaWidth; ++x) black += area.IsBlack(x, y) ? 1 : 0;
            const double share = black / (150.0 * 120.0);
            if (method != Halftone::ATKINSON) {
                // The ordered pattern has 64 steps of ink.
                EXPECT_NEAR(share, c.black, method == Halftone::ORDERED ? 1 / 64.0 : 0.01);
            } else if (c.atkinsonBlack >= 0) {
                EXPECT_EQ(share, c.atkinsonBlack);
            }
            EXPECT_FALSE(area.IsBlack(150, 0));
        }
    }
    EXPECT_EQ(DitherLogoArea(ReducedGrey(), 192, 200, 127), LogoArea(192, 200));
}

// Pure white and pure black keep their tone in every halftone, at every level, as with the threshold
// alone: a white area gets no dot, a black one no hole above level 0; under the negative the other way
// round. The areas stand in a noise of greys 1 to 254 whose errors run into them from every side
// (384 x 400 pixels at 192 x 200 dots, the areas on whole dots). The ordered pattern used to ink
// white above level 128 and leave holes in black below 126.
TEST(Dither, PureWhiteGetsNoDotAndPureBlackNoHole)
{
    auto areaAt = [](int x, int y) -> Argb {
        if (y >= 30 && y < 110 && x >= 20 && x < 90) return kWhite;
        if (y >= 30 && y < 110 && x >= 110 && x < 180) return 0xFF000000;
        return 0;  // the noise
    };
    std::mt19937 random(31);
    std::vector<Argb> pixels;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 384; ++x) {
            const auto grey = static_cast<Argb>(1 + random() % 254);
            pixels.push_back(areaAt(x / 2, y / 2) != 0 ? areaAt(x / 2, y / 2) : 0xFF000000 | grey * 0x010101);
        }
    }
    const Raster picture = Raster::FromPixels(std::move(pixels), 384, 400);
    for (Halftone method : {Halftone::NONE, Halftone::FLOYD_STEINBERG, Halftone::ATKINSON, Halftone::ORDERED}) {
        for (int threshold : {0, 1, 2, 64, 125, 127, 128, 129, 183, 200, 254, 255}) {
            for (bool negative : {false, true}) {
                SCOPED_TRACE("method " + std::to_string(static_cast<int>(method)) + ", threshold " +
                             std::to_string(threshold) + (negative ? ", negative" : ""));
                LogoPreview preview;
                preview.SetHalftone(method);
                preview.SetThreshold(threshold);
                preview.SetNegative(negative);
                preview.LoadPicture(picture);
                int whiteInked = 0, blackInked = 0, noiseInked = 0, noise = 0;
                for (int y = 0; y < kLogoAreaHeight; ++y) {
                    for (int x = 0; x < kLogoAreaWidth; ++x) {
                        const bool inked = preview.Area().IsBlack(x, y);
                        const Argb area = areaAt(x, y);
                        whiteInked += area == kWhite && inked ? 1 : 0;
                        blackInked += area == 0xFF000000 && inked ? 1 : 0;
                        noiseInked += area == 0 && inked ? 1 : 0;
                        noise += area == 0 ? 1 : 0;
                    }
                }
                const int areaDots = 70 * 80;
                EXPECT_EQ(whiteInked, negative ? areaDots : 0);
                if (threshold > 0) {
                    EXPECT_EQ(blackInked, negative ? 0 : areaDots);
                }
                // The noise around them is a halftone still, neither paper nor ink throughout.
                if (threshold > 2 && threshold < 254) {
                    EXPECT_GT(noiseInked, 0);
                    EXPECT_LT(noiseInked, noise);
                }
            }
        }
    }
}

// Otsu's threshold over counts of grey levels: cut in the middle of the gap between two levels, at
// the cut with the widest separation otherwise; nothing to cut gives 127.
TEST(AutoThreshold, OtsuPartsDarkFromLight)
{
    struct Case {
        std::string name;
        std::vector<std::pair<int, std::uint32_t>> levels;  // level, count
        int threshold;
    };
    const std::vector<Case> cases = {
        {"two levels: halfway between", {{50, 10}, {200, 30}}, 125},
        {"black and white", {{0, 500}, {255, 1}}, 128},
        {"neighbouring levels", {{99, 3}, {100, 3}}, 100},
        {"a light cluster and a dark one", {{20, 5}, {30, 5}, {40, 5}, {180, 5}, {190, 5}, {200, 5}}, 110},
        {"the widest gap wins over the nearer", {{0, 10}, {10, 10}, {240, 10}}, 125},
        {"one level", {{90, 1000}}, kDefaultThreshold},
        {"nothing", {}, kDefaultThreshold},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<std::uint32_t, 256> counts{};
        for (const auto& [level, count] : c.levels) counts[level] = count;
        EXPECT_EQ(OtsuThreshold(counts), c.threshold);
    }
}

// Over a picture: its blocks' greys laid over white, so a black logo on a transparent background
// parts from the background as from white paper; then black is below the threshold.
TEST(AutoThreshold, PictureOfTwoLevels)
{
    std::vector<Argb> pixels(60 * 40, 0x00000000);  // transparent: white
    for (int y = 10; y < 30; ++y)
        for (int x = 0; x < 30; ++x) pixels[y * 60 + x] = 0xFF323232;  // grey 50
    const Raster picture = Raster::FromPixels(pixels, 60, 40);
    EXPECT_EQ(AutoThreshold(ReducedGrey(picture)), 153);  // between 50 and 255
    EXPECT_EQ(AutoThreshold(ReducedGrey(Flat(30, 30, 0xFF646464))), kDefaultThreshold);
    EXPECT_EQ(AutoThreshold(ReducedGrey()), kDefaultThreshold);

    LogoPreview preview;
    EXPECT_EQ(preview.SetAutoThreshold(), kDefaultThreshold) << "no picture: nothing changes";
    preview.SetThreshold(40);
    preview.LoadPicture(picture);
    EXPECT_EQ(preview.SetAutoThreshold(), 153);
    EXPECT_EQ(preview.Threshold(), 153);
    EXPECT_EQ(preview.Area(), DrawLogoArea(picture, 192, 200, 153));
    EXPECT_TRUE(preview.Area().IsBlack(0, 100));
}

// The preview's two choices: a halftone (Floyd-Steinberg) dithers the picture it holds (and a new picture's own grey
// after a load); "Сохранять пропорции" makes either side follow the other, by the upright picture.
TEST(LogoPreview, DitheringAndKeptProportions)
{
    const Raster first = Noise(640, 480, 3, false);
    const Raster second = Noise(300, 100, 5, true).Oriented(Orientation::RIGHT_TOP);  // upright 100 x 300
    LogoPreview preview;
    preview.SetHalftone(Halftone::FLOYD_STEINBERG);
    preview.LoadPicture(first);
    EXPECT_EQ(preview.Area(), DitherLogoArea(ReducedGrey(first), 192, 200, 127));
    preview.SetThreshold(90);
    EXPECT_EQ(preview.Area(), DitherLogoArea(ReducedGrey(first), 192, 200, 90));
    preview.LoadPicture(second);
    EXPECT_EQ(preview.Area(), DitherLogoArea(ReducedGrey(second), 192, 200, 90));
    preview.SetHalftone(Halftone::NONE);
    EXPECT_EQ(preview.Area(), DrawLogoArea(second, 192, 200, 90));

    preview.SetLogoWidth(50);
    EXPECT_EQ(LogoSize(preview.DisplayWidth(), preview.DisplayHeight()), LogoSize(50, 200)) << "not kept yet";
    preview.SetKeepProportions(true);
    EXPECT_EQ(LogoSize(preview.DisplayWidth(), preview.DisplayHeight()), LogoSize(50, 150));
    preview.SetLogoHeight(30);
    EXPECT_EQ(LogoSize(preview.DisplayWidth(), preview.DisplayHeight()), LogoSize(10, 30));
    preview.SetLogoWidth(192);
    EXPECT_EQ(LogoSize(preview.DisplayWidth(), preview.DisplayHeight()), LogoSize(67, 200));
    preview.LoadPicture(first);
    EXPECT_EQ(LogoSize(preview.DisplayWidth(), preview.DisplayHeight()), LogoSize(67, 50)) << "fitted to the width";
    EXPECT_EQ(preview.Area(), DrawLogoArea(first, 67, 50, 90));

    preview.SetKeepProportions(false);
    preview.SetLogoHeight(120);
    EXPECT_EQ(LogoSize(preview.DisplayWidth(), preview.DisplayHeight()), LogoSize(67, 120));
    preview.DropPicture();
    preview.SetKeepProportions(true);
    preview.SetLogoWidth(150);
    EXPECT_EQ(LogoSize(preview.DisplayWidth(), preview.DisplayHeight()), LogoSize(150, 120))
        << "no picture, no proportion";
}

TEST(Proportions, OtherSideFollowsAndStopsAtItsRange)
{
    struct Case {
        std::string name;
        bool byWidth;
        int side, pictureWidth, pictureHeight;
        LogoSize expected;
    };
    const std::vector<Case> cases = {
        {"wide picture by width", true, 192, 4000, 3000, {192, 144}},
        {"rounded to the nearest dot", true, 100, 3, 2, {100, 67}},
        {"tall picture: height stops at 200, width follows", true, 192, 3000, 4000, {150, 200}},
        {"width 0", true, 0, 300, 200, {0, 0}},
        {"a thin line keeps one dot", true, 192, 10000, 1, {192, 1}},
        {"width beyond the range", true, 500, 100, 100, {192, 192}},
        {"tall picture by height", false, 200, 3000, 4000, {150, 200}},
        {"wide picture: width stops at 192, height follows", false, 200, 4000, 3000, {192, 144}},
        {"height 0", false, 0, 300, 200, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.byWidth ? FitToWidth(c.side, c.pictureWidth, c.pictureHeight)
                            : FitToHeight(c.side, c.pictureWidth, c.pictureHeight),
                  c.expected);
    }
}

}  // namespace
}  // namespace velior
