// A text logo in the logo area: alone, above or below the picture, which keeps its own options.

#include <gtest/gtest.h>

#include "picture/logo_preview.h"

namespace velior {
namespace {

// A block black in its first and last rows, width x height.
DotBlock Bars(int width, int height)
{
    DotBlock block(width, height);
    for (int x = 0; x < width; ++x) {
        block.SetBlack(x, 0);
        block.SetBlack(x, height - 1);
    }
    return block;
}

// An all black picture, width x height.
Raster Black(int width, int height)
{
    return Raster::FromPixels(std::vector<Argb>(static_cast<std::size_t>(width) * height, 0xFF000000u), width, height);
}

TEST(TextWithPicture, TextAloneIsTheLogoAndItsHeightTheRowsSent)
{
    LogoPreview preview;
    preview.SetText(Bars(150, 30), TextPosition::ABOVE);
    EXPECT_TRUE(preview.HasBlackAndWhite());
    EXPECT_EQ(preview.Area().DisplayWidth(), 150);
    EXPECT_EQ(preview.Area().DisplayHeight(), 30);
    EXPECT_TRUE(preview.Area().IsBlack(149, 29));
    EXPECT_FALSE(preview.Area().IsBlack(10, 15));
    preview.SetText({}, TextPosition::ABOVE);
    EXPECT_FALSE(preview.HasBlackAndWhite());
}

TEST(TextWithPicture, AboveOrBelowThePictureWhichGetsTheRowsLeft)
{
    struct Case {
        const char* name;
        TextPosition position;
        bool keepProportions;
        int pictureWidth;  // expected
        int textTop;
    } cases[] = {
        {"above", TextPosition::ABOVE, false, 192, 0},
        {"below", TextPosition::BELOW, false, 192, 160},
        {"above, proportions kept", TextPosition::ABOVE, true, 160, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogoPreview preview;
        preview.SetKeepProportions(c.keepProportions);
        preview.SetText(Bars(192, 40), c.position);
        preview.LoadPicture(Black(100, 100));
        const LogoArea& area = preview.Area();
        EXPECT_EQ(area.DisplayHeight(), 200);
        // The text's bars, and between them white; the picture black in the other 160 rows.
        EXPECT_TRUE(area.IsBlack(191, c.textTop));
        EXPECT_FALSE(area.IsBlack(100, c.textTop + 20));
        EXPECT_TRUE(area.IsBlack(191, c.textTop + 39));
        const int pictureTop = c.textTop == 0 ? 40 : 0;
        EXPECT_TRUE(area.IsBlack(0, pictureTop));
        EXPECT_TRUE(area.IsBlack(c.pictureWidth - 1, pictureTop + 159));
        EXPECT_FALSE(area.IsBlack(c.pictureWidth, pictureTop + 80));
    }
}

TEST(TextWithPicture, ThePicturesNegativeLeavesTheTextAlone)
{
    LogoPreview preview;
    preview.SetLogoSize(192, 100);
    preview.SetNegative(true);
    preview.SetText(Bars(192, 20), TextPosition::ABOVE);
    preview.LoadPicture(Black(50, 50));
    // The picture black becomes white; the text keeps its white middle and black bars.
    EXPECT_FALSE(preview.Area().IsBlack(10, 60));
    EXPECT_TRUE(preview.Area().IsBlack(10, 0));
    EXPECT_FALSE(preview.Area().IsBlack(10, 10));
    EXPECT_EQ(preview.Area().DisplayHeight(), 120);
}

TEST(TextWithPicture, TextOnlyLogoIsCentredWithTheRest)
{
    const LogoArea area = MakeTextOnlyLogo({Bars(100, 10), TextPosition::ABOVE}, true);
    EXPECT_EQ(area.DisplayLeft(), 46);
    EXPECT_TRUE(area.IsBlack(46, 0));
    EXPECT_FALSE(area.IsBlack(45, 0));
}

}  // namespace
}  // namespace velior
