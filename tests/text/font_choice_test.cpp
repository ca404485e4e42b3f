// Which face a font name gives: the family's own bold and italic faces, the regular face when the
// family has none, a file named by path, and a name not found.

#include <gtest/gtest.h>

#include "text/font_choice.h"
#include "text/text_fonts.h"

namespace velior {
namespace {

// A family with the faces DejaVu Sans has (a light and a condensed face beside the four), and one
// with a regular face alone.
const std::vector<InstalledFont> kFontList = {
    {"DejaVu Sans", "ExtraLight", "/f/DejaVuSans-ExtraLight.ttf", 0, 200, 100, false},
    {"DejaVu Sans", "Condensed", "/f/DejaVuSansCondensed.ttf", 0, 400, 87, false},
    {"DejaVu Sans", "Book", "/f/DejaVuSans.ttf", 0, 400, 100, false},
    {"DejaVu Sans", "Bold", "/f/DejaVuSans-Bold.ttf", 0, 700, 100, false},
    {"DejaVu Sans", "Oblique", "/f/DejaVuSans-Oblique.ttf", 0, 400, 100, true},
    {"DejaVu Sans", "Bold Oblique", "/f/DejaVuSans-BoldOblique.ttf", 0, 700, 100, true},
    {"Courier", "Regular", "/f/courier.ttf", 0, 400, 100, false},
};
const std::vector<InstalledFont>& kFonts()
{
    return kFontList;
}

TEST(FontChoice, BoldAndItalicPickTheFamilysOwnFaces)
{
    struct Case {
        const char* name;
        FontRequest request;
        std::string file;
        std::string note;
    } cases[] = {
        {"regular", {"DejaVu Sans", false, false}, "/f/DejaVuSans.ttf", ""},
        {"any case", {"dejavu sans", false, false}, "/f/DejaVuSans.ttf", ""},
        {"bold", {"DejaVu Sans", true, false}, "/f/DejaVuSans-Bold.ttf", ""},
        {"italic", {"DejaVu Sans", false, true}, "/f/DejaVuSans-Oblique.ttf", ""},
        {"bold italic", {"DejaVu Sans", true, true}, "/f/DejaVuSans-BoldOblique.ttf", ""},
        {"no bold in the family", {"Courier", true, false}, "/f/courier.ttf",
         "В семействе «Courier» нет полужирного начертания"},
        {"no italic", {"Courier", false, true}, "/f/courier.ttf", "В семействе «Courier» нет курсива"},
        {"neither", {"Courier", true, true}, "/f/courier.ttf",
         "В семействе «Courier» нет ни полужирного начертания, ни курсива"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto choice = ChooseFont(c.request, kFonts, &error);
        ASSERT_TRUE(choice) << error;
        EXPECT_EQ(choice->file, c.file);
        EXPECT_EQ(MissingStyleNote(*choice), c.note);
    }
}

// A list that must not be read: a file alone needs none.
const std::vector<InstalledFont>& NotAsked()
{
    ADD_FAILURE() << "the font list was read";
    return kFontList;
}

TEST(FontChoice, AFileIsTakenAsGivenAndItsFamilysBoldFromTheList)
{
    static const std::vector<InstalledFont> installed = {
        {"PT Sans", "Regular", test::kPtSans, 0, 400, 100, false},
        {"PT Sans", "Bold", "/f/PTS75F.ttf", 0, 700, 100, false},
    };
    std::string error;
    const auto plain = ChooseFont({test::kPtSans, false, false}, NotAsked, &error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->file, test::kPtSans);
    EXPECT_EQ(plain->family, "PT Sans");
    const auto bold = ChooseFont(
        {test::kPtSans, true, false}, []() -> const std::vector<InstalledFont>& { return installed; }, &error);
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->file, "/f/PTS75F.ttf");
    // Not installed: the file itself, and the note that it has no bold.
    static const std::vector<InstalledFont> none;
    const auto alone = ChooseFont(
        {test::kPtSans, true, false}, []() -> const std::vector<InstalledFont>& { return none; }, &error);
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->file, test::kPtSans);
    EXPECT_FALSE(alone->boldFound);
}

TEST(FontChoice, ANameNotFoundAndAFileThatIsNoFontAreSaid)
{
    std::string error;
    EXPECT_FALSE(ChooseFont({"Times New Roman", false, false}, kFonts, &error));
    EXPECT_EQ(error, "Шрифт «Times New Roman» не найден");
    const std::string notAFont = std::string(VELIOR_TEST_DATA) + "/text/dejavu-sans-16.txt";
    EXPECT_FALSE(ChooseFont({notAFont, false, false}, kFonts, &error));
    EXPECT_EQ(error, "Не удалось открыть шрифт «" + notAFont + "»: это не файл шрифта или его нельзя прочитать");
}

}  // namespace
}  // namespace velior
