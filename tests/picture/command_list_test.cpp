/*
 * Checks the text commands that BuildCommandList makes from a LogoArea: a W5 header carrying
 * placement and height, then one command per dot row, W136 for QS480A and W139 for QS480B. Areas
 * are either drawn from pixels through DrawLogoArea or set dot by dot, and the lists are compared
 * as exact strings. ParseEcrModel is checked separately at the end.
 */
#include "picture/command_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velior {
namespace {

constexpr Argb kBlack = 0xFF000000;
constexpr Argb kWhite = 0xFFFFFFFF;

// Gives the text of count zero bytes, each closed by its own semicolon, as in a row command.
std::string Zeros(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += "0;";
    return text;
}

// Row 0 black at columns 0 to 11; row 1 black at the even columns 0 to 10.
LogoArea WorkedExampleArea(int displayWidth)
{
    // Columns 12 to 15 stay white in both rows, so cropping to 12 loses no black dot and both
    // widths must give the same bytes.
    constexpr int kWidth = 16;
    std::vector<Argb> pixels(2 * kWidth, kWhite);
    for (int x = 0; x < 12; ++x) {
        pixels[x] = kBlack;
        if (x % 2 == 0) pixels[kWidth + x] = kBlack;
    }
    // The picture is as wide as the display, so every column maps onto itself.
    std::vector<Argb> cropped;
    for (int y = 0; y < 2; ++y)
        cropped.insert(cropped.end(), pixels.begin() + y * kWidth, pixels.begin() + y * kWidth + displayWidth);
    return DrawLogoArea(Raster::FromPixels(cropped, displayWidth, 2), displayWidth, 2, 127);
}

// Row 0 has twelve black dots, 11111111 11110000, hence 255 and 240; row 1 alternates, 10101010
// 10100000, hence 170 and 160. Twenty-two zeros fill the row to 24 bytes. In the header, model A
// has placement and height right after the first 1, while model B has five empty fields before
// them.
TEST(CommandList, WorkedExampleForBothModels)
{
    for (int width : {16, 12}) {
        SCOPED_TRACE(width);
        const LogoArea area = WorkedExampleArea(width);
        EXPECT_EQ(BuildCommandList(area, EcrModel::QS480A, LogoPlacement::BETWEEN_RECEIPTS),
                  (CommandList{"W5;1;1;2;;;;;;;", "W136;1;255;240;" + Zeros(22), "W136;2;170;160;" + Zeros(22)}));
        EXPECT_EQ(BuildCommandList(area, EcrModel::QS480B, LogoPlacement::BETWEEN_RECEIPTS),
                  (CommandList{"W5;1;;;;;;1;2;;", "W139;1;255;240;" + Zeros(22), "W139;2;170;160;" + Zeros(22)}));
    }
}

TEST(CommandList, HeaderAndRowCount)
{
    struct Case {
        std::string name;
        LogoArea area;
        EcrModel model;
        LogoPlacement placement;
        std::string header;
        // Counts the row commands only; the header is extra.
        std::size_t rows;
    };
    const std::vector<Case> cases = {
        {"height 0 gives the header alone", LogoArea(192, 0), EcrModel::QS480A, LogoPlacement::BETWEEN_RECEIPTS,
         "W5;1;1;0;;;;;;;", 0},
        {"placement 0", LogoArea(192, 3), EcrModel::QS480A, LogoPlacement::NONE, "W5;1;0;3;;;;;;;", 3},
        {"model B, placement 3, full height", LogoArea(192, 200), EcrModel::QS480B, LogoPlacement::AFTER_ADVERTISING,
         "W5;1;;;;;;3;200;;", 200},
        {"width 0 still sends 24 bytes a row", LogoArea(0, 5), EcrModel::QS480A, LogoPlacement::AFTER_HEADER,
         "W5;1;2;5;;;;;;;", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandList list = BuildCommandList(c.area, c.model, c.placement);
        // A wrong size ends the test here, before list[0] is read.
        ASSERT_EQ(list.size(), c.rows + 1);
        EXPECT_EQ(list[0], c.header);
        const std::string table = c.model == EcrModel::QS480A ? "W136;" : "W139;";
        // Row numbers in the commands start at 1, which matches the list index because the header
        // takes index 0.
        for (std::size_t r = 1; r < list.size(); ++r)
            EXPECT_EQ(list[r], table + std::to_string(r) + ";" + Zeros(kLogoRowBytes));
    }
}

// Column 191 is the last bit of byte 23, giving 1. Columns 9 and 14 are bits 1 and 6 of byte 1
// counted from the left, so 64 + 2 = 66. Area row 199 travels as row 200.
TEST(CommandList, RowBytesAreTheAreasDotsMostSignificantBitLeftmost)
{
    LogoArea area(192, 200);
    area.SetBlack(0, 0);
    area.SetBlack(191, 0);
    area.SetBlack(9, 199);
    area.SetBlack(14, 199);
    const CommandList list = BuildCommandList(area, EcrModel::QS480A, LogoPlacement::BETWEEN_RECEIPTS);
    EXPECT_EQ(list[1], "W136;1;128;" + Zeros(22) + "1;");
    EXPECT_EQ(list[200], "W136;200;0;66;" + Zeros(22));
}

TEST(CommandList, ModelNames)
{
    EXPECT_EQ(ParseEcrModel("A"), EcrModel::QS480A);
    EXPECT_EQ(ParseEcrModel("b"), EcrModel::QS480B);
    // Only the single letter is accepted, in either case as the two lines above show; longer
    // names, a leading space and an empty string give no model.
    for (const char* bad : {"", "C", "AB", "QS-480A", " A"}) EXPECT_EQ(ParseEcrModel(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace velior
