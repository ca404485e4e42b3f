// Dithering: the reduced picture's box sums, the area averages and the serpentine error diffusion,
// in every orientation; and the sizes that keep a picture's proportion.

#include "picture/dither.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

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
// one narrower. Each box sums exactly its pixels.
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
            std::uint64_t sum = 0, pixels = 0;
            for (int y = r0 * c.blockHeight; y < std::min(c.height, r1 * c.blockHeight); ++y) {
                for (int x = c0 * c.blockWidth; x < std::min(c.width, c1 * c.blockWidth); ++x) {
                    sum += ChannelSum(picture.Pixel(x, y));
                    ++pixels;
                }
            }
            const ReducedGrey::Box box = reduced.Sum(c0, c1, r0, r1);
            EXPECT_EQ(box.channelSum, sum) << c0 << ".." << c1 << " x " << r0 << ".." << r1;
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
// second dot, of mean 170.
TEST(Dither, DotsAreTheMeansOfTheirBoxes)
{
    const ReducedGrey reduced(Raster::FromPixels({0xFF000000, kWhite, 0xFF000000, kWhite, kWhite}, 5, 1));
    EXPECT_EQ(Dots(DitherLogoArea(reduced, 2, 1, 127)), (std::vector<std::string>{".#"}));
    EXPECT_EQ(Dots(DitherLogoArea(reduced, 2, 1, 128)), (std::vector<std::string>{"#."}));
}

// Over a large area the share of black dots is the darkness of the grey; white stays white, black
// black; transparency is paper; nothing falls outside the display.
TEST(Dither, InkFollowsTheGreyLevel)
{
    struct Case {
        std::string name;
        Argb colour;
        double black;  // share of the display's dots
    };
    const std::vector<Case> cases = {
        {"white", kWhite, 0.0},
        {"black", 0xFF000000, 1.0},
        {"grey 64", 0xFF404040, 0.75},
        {"grey 191", 0xFFBFBFBF, 0.25},
        {"transparent black", 0x00000000, 0.0},
        {"half-transparent black", 0x80000000, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LogoArea area = DitherLogoArea(ReducedGrey(Flat(3000, 2000, c.colour)), 150, 120, 127);
        int black = 0;
        for (int y = 0; y < kLogoAreaHeight; ++y)
            for (int x = 0; x < kLogoAreaWidth; ++x) black += area.IsBlack(x, y) ? 1 : 0;
        EXPECT_NEAR(black / (150.0 * 120.0), c.black, 0.01);
        EXPECT_FALSE(area.IsBlack(150, 0));
    }
    EXPECT_EQ(DitherLogoArea(ReducedGrey(), 192, 200, 127), LogoArea(192, 200));
}

// The preview's two choices: "Полутона" dithers the picture it holds (and a new picture's own grey
// after a load); "Сохранять пропорции" makes either side follow the other, by the upright picture.
TEST(LogoPreview, DitheringAndKeptProportions)
{
    const Raster first = Noise(640, 480, 3, false);
    const Raster second = Noise(300, 100, 5, true).Oriented(Orientation::RIGHT_TOP);  // upright 100 x 300
    LogoPreview preview;
    preview.SetDither(true);
    preview.LoadPicture(first);
    EXPECT_EQ(preview.Area(), DitherLogoArea(ReducedGrey(first), 192, 200, 127));
    preview.SetThreshold(90);
    EXPECT_EQ(preview.Area(), DitherLogoArea(ReducedGrey(first), 192, 200, 90));
    preview.LoadPicture(second);
    EXPECT_EQ(preview.Area(), DitherLogoArea(ReducedGrey(second), 192, 200, 90));
    preview.SetDither(false);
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
