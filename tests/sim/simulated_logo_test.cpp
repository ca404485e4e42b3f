/*
 * Applies command texts, without framing, to a SimulatedLogo and checks what they leave there,
 * what RenderTextArt draws from it and what DescribeWrite says of it. ApplyCommand keeps its
 * results in the logo passed to it, so the order of calls matters: a header clears the rows before
 * it, and rows gather after it. Columns and Lines take the drawing apart for measuring.
 */
#include "sim/simulated_logo.h"

#include <gtest/gtest.h>

namespace velior::sim {
namespace {

TEST(SimulatedLogoTest, ReadsHeadersAndRowsOfBothModels)
{
    struct Case {
        const char* name;
        std::string text;
        CommandKind kind;
        HeaderLayout layout;
        int placement;
        int height;
    };
    // A header has ten fields, counting W5. Placement and height are the third and fourth in the
    // QS-480A layout, the eighth and ninth in the QS-480B layout. The text in neither layout fills
    // the third, fourth and ninth at once.
    const std::vector<Case> cases = {
        {"QS-480A header", "W5;1;1;2;;;;;;;", CommandKind::Header, HeaderLayout::ModelA, 1, 2},
        {"QS-480B header", "W5;1;;;;;;3;200;;", CommandKind::Header, HeaderLayout::ModelB, 3, 200},
        {"placement 0, height 0", "W5;1;0;0;;;;;;;", CommandKind::Header, HeaderLayout::ModelA, 0, 0},
        {"header with nine fields", "W5;1;1;2;;;;;;", CommandKind::Other, HeaderLayout::None, 0, 0},
        {"header in neither layout", "W5;1;1;2;;;;;1;;", CommandKind::Other, HeaderLayout::None, 0, 0},
        {"header too high", "W5;1;1;201;;;;;;;", CommandKind::Other, HeaderLayout::None, 0, 0},
        {"header without placement", "W5;1;;2;;;;;;;", CommandKind::Other, HeaderLayout::None, 0, 0},
        {"table 5 row 2", "W5;2;1;2;;;;;;;", CommandKind::Other, HeaderLayout::None, 0, 0},
        {"row of table 136", "W136;1;255;", CommandKind::Row, HeaderLayout::None, 0, 0},
        {"row of table 139", "W139;200;1;2;", CommandKind::Row, HeaderLayout::None, 0, 0},
        {"row without bytes", "W136;7;", CommandKind::Row, HeaderLayout::None, 0, 0},
        {"row 0", "W136;0;1;", CommandKind::Other, HeaderLayout::None, 0, 0},
        {"row 201", "W136;201;1;", CommandKind::Other, HeaderLayout::None, 0, 0},
        {"byte over 255", "W136;1;256;", CommandKind::Other, HeaderLayout::None, 0, 0},
        {"signed byte", "W136;1;-1;", CommandKind::Other, HeaderLayout::None, 0, 0},
        {"no closing semicolon", "W136;1;1", CommandKind::Other, HeaderLayout::None, 0, 0},
        {"another letter", "R136;1;1;", CommandKind::Other, HeaderLayout::None, 0, 0},
        {"another table", "W137;1;1;", CommandKind::Other, HeaderLayout::None, 0, 0},
        {"empty", "", CommandKind::Other, HeaderLayout::None, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedLogo logo;
        EXPECT_EQ(ApplyCommand(c.text, logo), c.kind);
        // A command of kind Other must leave the new logo at its defaults: no layout, zeros and no
        // rows. A row leaves the header values alone too, and is stored even with no header before
        // it.
        EXPECT_EQ(logo.layout, c.layout);
        EXPECT_EQ(logo.placement, c.placement);
        EXPECT_EQ(logo.height, c.height);
        EXPECT_EQ(logo.rows.size(), c.kind == CommandKind::Row ? 1u : 0u);
    }
}

TEST(SimulatedLogoTest, AHeaderStartsAfreshAndRowsKeepTheirTable)
{
    SimulatedLogo logo;
    ApplyCommand("W136;1;1;", logo);
    ApplyCommand("W5;1;1;2;;;;;;;", logo);
    EXPECT_TRUE(logo.rows.empty()) << "rows of an earlier, unfinished write";
    ApplyCommand("W136;2;3;", logo);
    ApplyCommand("W136;2;4;", logo);
    // A repeated row replaces the earlier one: the result is {4}, neither {3} nor {3, 4}.
    EXPECT_EQ(logo.rows.at(2), Bytes{4});
    EXPECT_EQ(logo.rowTable, kRowTableA);
    EXPECT_FALSE(logo.mixedTables);
    ApplyCommand("W139;1;5;", logo);
    EXPECT_TRUE(logo.mixedTables);
}

// Terminal columns a line of the drawing takes: one per character, whatever its UTF-8 length.
std::size_t Columns(const std::string& line)
{
    std::size_t columns = 0;
    // A UTF-8 continuation byte has 10 as its top two bits and is not counted, so the upper half
    // block, E2 96 80, adds 1.
    for (const char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return columns;
}

std::vector<std::string> Lines(const std::string& art)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < art.size();) {
        const std::size_t end = art.find('\n', at);
        // Without the break below, end + 1 would wrap round from npos to 0 and the loop would
        // start over for ever.
        if (end == std::string::npos) {
            ADD_FAILURE() << "the last line has no line end";
            break;
        }
        lines.push_back(art.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// Each character cell shows two columns of two rows. Rows 1 and 2 carry every one of the sixteen
// cells in turn (cell k: upper left k & 8, upper right k & 4, lower left k & 2, lower right k & 1);
// row 3 has no row below it, row 4 never came, so its cells are upper halves.
TEST(SimulatedLogoTest, DrawsTwoByTwoDotsToACharacterCell)
{
    SimulatedLogo logo;
    ApplyCommand("W5;1;1;3;;;;;;;", logo);
    ApplyCommand("W136;1;0;85;170;255;", logo);  // upper dots of cells 0-15: k & 8 left, k & 4 right
    // 27 is 00 01 10 11 in bits, two to a cell. Cell 6 takes 01 from the 85 above (upper right)
    // and 10 from here (lower left), hence U+259E.
    ApplyCommand("W136;2;27;27;27;27;", logo);   // lower dots: k & 2 left, k & 1 right
    ApplyCommand("W136;3;240;", logo);           // columns 0 to 3
    ASSERT_EQ(logo.Height(), 3);

    const std::vector<std::string> lines = Lines(RenderTextArt(logo));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], " \u2597\u2596\u2584\u259D\u2590\u259E\u259F\u2598\u259A\u258C\u2599\u2580\u259C\u259B\u2588" +
                            std::string(kPrintWidth / 2 - 16, ' '));
    // 240 is 11110000: four dots fill the upper halves of two cells, and spaces pad the line to
    // the full print width.
    EXPECT_EQ(lines[1], "\u2580\u2580" + std::string(kPrintWidth / 2 - 2, ' '));
}

// The whole logo area fits 96 columns and 100 lines.
TEST(SimulatedLogoTest, DrawingSizeFollowsTheLogo)
{
    struct Case {
        const char* name;
        int height;
        int rowBytes;  // of row 1; 0 sends no row
        std::size_t columns;
        std::size_t lines;
    };
    // A line holds two rows and an odd last row takes a line of its own, so 7 rows need 4. 24
    // bytes are 192 dots, or 96 cells, and the width is the same 96 when no row came.
    const std::vector<Case> cases = {
        {"the whole area", 200, 24, 96, 100},
        {"an odd height", 7, 0, 96, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedLogo logo;
        ApplyCommand("W5;1;1;" + std::to_string(c.height) + ";;;;;;;", logo);
        std::string row = "W136;1;";
        for (int i = 0; i < c.rowBytes; ++i) row += "255;";
        // With no bytes the text would be "W136;1;", which ApplyCommand accepts as a row, so it is
        // not sent.
        if (c.rowBytes > 0) ApplyCommand(row, logo);
        const std::vector<std::string> lines = Lines(RenderTextArt(logo));
        ASSERT_EQ(lines.size(), c.lines);
        for (const std::string& line : lines) EXPECT_EQ(Columns(line), c.columns);
    }
}

TEST(SimulatedLogoTest, GrowsToTheRowsItCarries)
{
    SimulatedLogo logo;
    ApplyCommand("W5;1;1;1;;;;;;;", logo);
    std::string row = "W136;4;";
    for (int i = 0; i < 25; ++i) row += "1;";  // 25 bytes: 200 columns
    ApplyCommand(row, logo);
    EXPECT_EQ(logo.Width(), 200);
    EXPECT_EQ(logo.Height(), 4);
    // A byte of 1 sets the last of its eight columns, so the 25th sets column 24 * 8 + 7 = 199.
    // Dots count from 0, which makes row 4 the 3 here; a column past the width reads as blank.
    EXPECT_TRUE(logo.Dot(199, 3));
    EXPECT_FALSE(logo.Dot(200, 3));
    const std::vector<std::string> lines = Lines(RenderTextArt(logo));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Columns(lines[1]), 100u);
}

TEST(SimulatedLogoTest, DescribesTheWriteAndWarnsOfAMismatchedTable)
{
    ReceivedWrite write;
    ApplyCommand("W5;1;2;2;;;;;;;", write.logo);
    ApplyCommand("W139;1;1;", write.logo);
    // ApplyCommand is given just the logo, so the counters are set by hand; the refused count
    // keeps its default, shown as 0 in the text.
    write.commandsAnswered = 2;
    write.commandsUnanswered = 1;
    write.wakeUps = 3;
    EXPECT_EQ(DescribeWrite(write),
              "Запись окончена: заголовок QS-480A, размещение 2, строк получено 1 из 2 (таблица 139); команд "
              "принято 2, отклонено 0, без ответа 1; пробуждений 3. Внимание: таблица строк 139 не подходит к "
              "заголовку.");
}

}  // namespace
}  // namespace velior::sim
