/*
 * Feeds single text commands to ApplyCommand and checks what they leave in a SimulatedLogo, then
 * how the picture looks as text and how a whole write is summed up in words. The logo is the
 * shared state: a header command starts it afresh, row commands store bytes under their row
 * numbers, and Width, Height, Dot and RenderTextArt read the result. Order matters, since a header
 * drops the rows that came before it.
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
    // The layout follows from which fields are filled. With W5 as the first of ten, QS-480A has
    // placement and height in the third and fourth, QS-480B in the eighth and ninth; a header that
    // mixes the two is Other. Heights run from 0 to 200, row numbers from 1 to 200 and bytes from
    // 0 to 255.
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
        // A new logo for each case, so the zeros expected with Other also show that a refused
        // command leaves these fields alone.
        SimulatedLogo logo;
        EXPECT_EQ(ApplyCommand(c.text, logo), c.kind);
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
    // A repeated row replaces the earlier one: row 2 ends as 4, not as 3 and 4.
    ApplyCommand("W136;2;4;", logo);
    EXPECT_EQ(logo.rows.at(2), Bytes{4});
    EXPECT_EQ(logo.rowTable, kRowTableA);
    EXPECT_FALSE(logo.mixedTables);
    ApplyCommand("W139;1;5;", logo);
    EXPECT_TRUE(logo.mixedTables);
}

TEST(SimulatedLogoTest, DrawsTheDotsAsText)
{
    SimulatedLogo logo;
    ApplyCommand("W5;1;1;3;;;;;;;", logo);
    // The highest bit is the leftmost dot: 255 gives eight, 240 (11110000) four more.
    ApplyCommand("W136;1;255;240;", logo);  // columns 0 to 11
    ApplyCommand("W136;3;170;", logo);      // 0, 2, 4, 6; row 2 never came
    ASSERT_EQ(logo.Width(), kPrintWidth);
    ASSERT_EQ(logo.Height(), 3);

    const std::string white(kPrintWidth - 12, '.');
    EXPECT_EQ(RenderTextArt(logo), "############" + white + "\n" + std::string(kPrintWidth, '.') + "\n" + "#.#.#.#." +
                                       std::string(kPrintWidth - 8, '.') + "\n");

}

TEST(SimulatedLogoTest, GrowsToTheRowsItCarries)
{
    SimulatedLogo logo;
    // Announces height 1, but row 4 follows and wins; its 25 bytes likewise outgrow kPrintWidth.
    ApplyCommand("W5;1;1;1;;;;;;;", logo);
    std::string row = "W136;4;";
    for (int i = 0; i < 25; ++i) row += "1;";  // 25 bytes: 200 columns
    ApplyCommand(row, logo);
    EXPECT_EQ(logo.Width(), 200);
    EXPECT_EQ(logo.Height(), 4);
    // Rows count from 1 in commands and from 0 in Dot. A byte of 1 sets the last of its eight
    // dots, so the 25th byte reaches column 24 x 8 + 7 = 199; a column past the width reads as
    // false.
    EXPECT_TRUE(logo.Dot(199, 3));
    EXPECT_FALSE(logo.Dot(200, 3));
    EXPECT_EQ(RenderTextArt(logo).size(), 4u * 201u);
}

TEST(SimulatedLogoTest, DescribesTheWriteAndWarnsOfAMismatchedTable)
{
    ReceivedWrite write;
    ApplyCommand("W5;1;2;2;;;;;;;", write.logo);
    ApplyCommand("W139;1;1;", write.logo);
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
