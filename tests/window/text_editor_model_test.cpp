// The text editor's model, through the main window's model as both windows use it, with real
// Debian font files: the start state and the font list asked for only when needed, each control
// against the logo area velior-cli's way of composing gives and against what a new window restores,
// the text above, below and without the picture, the text following the logo's width, and the
// texts that cannot go into the logo (a letter missing, too wide, a font not found) refusing the
// write until mended.

#include "window/text_editor_model.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/memory_store.h"
#include "text/text_fonts.h"
#include "window/main_window_model.h"

namespace velior {
namespace {

using test::MemoryStore;
using Values = test::StoredValues;

const std::string kDejaVuBold = VELIOR_FONT_ROOT "/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The faces of the given files, as the installed fonts list them; counts how often it is asked.
struct FontShelf {
    explicit FontShelf(std::vector<std::string> files)
    {
        FreetypeLibrary library = MakeFreetypeLibrary();
        for (const std::string& file : files)
            for (const InstalledFont& face : DescribeFontFile(library.get(), file)) faces.push_back(face);
    }
    InstalledFontList List()
    {
        return [this]() -> const std::vector<InstalledFont>& {
            ++asked;
            return faces;
        };
    }
    std::vector<InstalledFont> faces;
    int asked = 0;
};

FontShelf& Fonts()
{
    static FontShelf shelf({test::kDejaVuSans, kDejaVuBold, test::kPtSans});
    shelf.asked = 0;
    return shelf;
}

// One dark picture of 192 x 60: every dot black at the default threshold.
PictureDecode OneDarkPicture()
{
    return [](const std::string&, const std::function<void()>& beforePixels) {
        if (beforePixels) beforePixels();
        std::vector<Argb> pixels(192 * 60, 0xFF000000u);
        return DecodedPicture{PICTURE_DECODED, Raster::FromPixels(std::move(pixels), 192, 60)};
    };
}

// The text as velior-cli composes it: drawn by src/text from the font file, laid by src/picture.
LogoArea ComposedText(const std::string& file, const std::string& family, TextLogoSettings settings,
                      TextPosition position = TextPosition::ABOVE)
{
    TextRasteriser rasteriser;
    TextLogo logo = rasteriser.Draw(test::FontFile(file, family), settings);
    EXPECT_EQ(logo.result, TextLogoResult::TEXT_DRAWN) << logo.message;
    return MakeTextOnlyLogo({std::move(logo.dots), position}, false);
}

TextLogoSettings OneLine(const std::string& text, int size = kDefaultFontSize, TextAlign align = TextAlign::CENTRE)
{
    TextLogoSettings settings;
    settings.lines.push_back({text, size, align});
    return settings;
}

TEST(TextEditorModel, StartsEmptyAndListsTheFontsOnlyWhenTheEditorShowsThem)
{
    MemoryStore store;
    FontShelf& fonts = Fonts();
    MainWindowModel window(store, OneDarkPicture(), fonts.List());
    EXPECT_EQ(fonts.asked, 0);
    EXPECT_FALSE(window.Preview().HasText());
    EXPECT_FALSE(window.PressWrite().offer);  // nothing to write yet

    TextEditorModel& editor = window.TextEditor();
    const TextEditorShown shown = editor.Shown();
    EXPECT_EQ(editor.FontFamilies(), (std::vector<std::string>{"DejaVu Sans", "PT Sans"}));
    EXPECT_EQ(shown.fontEntry, 0u);  // DejaVu Sans, the default
    EXPECT_EQ(shown.texts, (std::array<std::string, kMaxTextLines>{}));
    EXPECT_EQ(shown.sizes[0], kDefaultFontSize);
    EXPECT_EQ(shown.alignEntries[5], 1u);  // centred
    EXPECT_EQ(shown.positionEntry, 0u);    // above the picture
    EXPECT_TRUE(shown.sizesEnabled);
    EXPECT_EQ(shown.message, "");
    editor.Shown();
    EXPECT_EQ(fonts.asked, 1);  // listed once, then kept
    EXPECT_TRUE(store.values.empty());
}

// Each control in turn, on top of the ones before: the preview holds the text as velior-cli
// composes it with the same choices, the write is offered, and a new window restores all of it.
TEST(TextEditorModel, EachControlRedrawsThePreviewAsTheCommandLineComposesItAndIsRemembered)
{
    MemoryStore store;
    MainWindowModel window(store, OneDarkPicture(), Fonts().List());
    TextEditorModel& editor = window.TextEditor();
    TextLogoSettings expected;
    std::string file = test::kDejaVuSans;
    std::string family = "DejaVu Sans";
    TextPosition position = TextPosition::ABOVE;
    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"a letter typed",
         [&] {
             editor.SetLineText(0, "М");
             expected.lines = {{"М", kDefaultFontSize, TextAlign::CENTRE}};
         }},
        {"the line typed on",
         [&] {
             editor.SetLineText(0, "Магазин «Ромашка»");
             expected.lines[0].text = "Магазин «Ромашка»";
         }},
        {"a third line: the empty second stays a line, the empty last ones do not",
         [&] {
             editor.SetLineText(2, "вул. Івана Франка, 5");
             expected.lines.push_back({"", kDefaultFontSize, TextAlign::CENTRE});
             expected.lines.push_back({"вул. Івана Франка, 5", kDefaultFontSize, TextAlign::CENTRE});
         }},
        {"a size",
         [&] {
             editor.SetLineSize(0, 12);
             expected.lines[0].size = 12;
         }},
        {"a size beyond the range is clamped",
         [&] {
             editor.SetLineSize(2, 3);
             expected.lines[2].size = kMinFontSize;
         }},
        {"an alignment",
         [&] {
             editor.SetLineAlignEntry(2, 2);
             expected.lines[2].align = TextAlign::RIGHT;
         }},
        {"an alignment entry outside the list changes nothing", [&] { editor.SetLineAlignEntry(2, -1); }},
        {"line spacing",
         [&] {
             editor.SetLineSpacing(5);
             expected.lineSpacing = 5;
         }},
        {"a frame",
         [&] {
             editor.SetFrame(2);
             expected.frame = 2;
         }},
        {"bold: the family's bold face",
         [&] {
             editor.SetBold(true);
             file = kDejaVuBold;
         }},
        {"another font, without a bold face on the shelf: its regular face",
         [&] {
             editor.SetFontEntry(1);
             file = test::kPtSans;
             family = "PT Sans";
         }},
        {"back to DejaVu Sans, not bold",
         [&] {
             editor.SetFontEntry(0);
             editor.SetBold(false);
             file = test::kDejaVuSans;
             family = "DejaVu Sans";
         }},
        {"fit to width",
         [&] {
             editor.SetFit(true);
             expected.fit = true;
         }},
        {"the text under the picture",
         [&] {
             editor.SetPositionEntry(1);
             position = TextPosition::BELOW;
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(window.TextEditor().Problem(), "");
        EXPECT_EQ(window.Preview().Area(), ComposedText(file, family, expected, position));
        EXPECT_TRUE(window.PressWrite().offer);
    }
    EXPECT_EQ(std::get<std::string>(store.values.at("TextLine3")), "вул. Івана Франка, 5");
    EXPECT_EQ(std::get<std::string>(store.values.at("TextAlign3")), "right");
    EXPECT_EQ(std::get<std::string>(store.values.at("TextPosition")), "below");

    MainWindowModel again(store, OneDarkPicture(), Fonts().List());
    EXPECT_EQ(again.TextEditor().Shown(), window.TextEditor().Shown());
    EXPECT_EQ(again.Preview().Area(), window.Preview().Area());
    // Fit to width chooses the size, and the size boxes show it; off again, each line's own.
    TextRasteriser rasteriser;
    const int fitted = rasteriser.Draw(test::FontFile(file, family), expected).fittedSize;
    ASSERT_GT(fitted, kDefaultFontSize);
    EXPECT_FALSE(again.TextEditor().Shown().sizesEnabled);
    EXPECT_EQ(again.TextEditor().Shown().sizes,
              (std::array<int, kMaxTextLines>{fitted, fitted, fitted, fitted, fitted, fitted}));
    again.TextEditor().SetFit(false);
    EXPECT_EQ(again.TextEditor().Shown().sizes,
              (std::array<int, kMaxTextLines>{12, kDefaultFontSize, kMinFontSize, kDefaultFontSize, kDefaultFontSize,
                                              kDefaultFontSize}));
}

TEST(TextEditorModel, TheTextGoesAboveOrBelowThePictureOrStandsAlone)
{
    MemoryStore store;
    MainWindowModel window(store, OneDarkPicture(), Fonts().List());
    ASSERT_EQ(window.OpenPicture("/pictures/dark.png").result, PICTURE_DECODED);
    window.TextEditor().SetLineText(0, "Velior");
    const LogoArea text = ComposedText(test::kDejaVuSans, "DejaVu Sans", OneLine("Velior"));
    const int textRows = text.DisplayHeight();
    // The dark picture gets the rows the text leaves: black wherever it stands, the text's rows
    // white at the left edge.
    struct Case {
        const char* name;
        int entry;
        int pictureRow;  // -1: none
        int textRow;
    };
    const Case cases[] = {
        {"above the picture", 0, textRows, textRows - 1},
        {"under the picture", 1, kLogoAreaHeight - textRows - 1, kLogoAreaHeight - textRows},
        {"without the picture", 2, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.TextEditor().SetPositionEntry(c.entry);
        const LogoArea& area = window.Preview().Area();
        if (c.pictureRow >= 0) {
            EXPECT_EQ(area.DisplayHeight(), kLogoAreaHeight);
            EXPECT_TRUE(area.IsBlack(0, c.pictureRow));
            EXPECT_FALSE(area.IsBlack(0, c.textRow));
        } else {
            EXPECT_EQ(area, text);
        }
    }
    // The record of a write names the picture only while it is in the logo.
    EXPECT_EQ(window.PressWrite().offer->picture, "");
    window.TextEditor().SetPositionEntry(0);
    EXPECT_EQ(window.PressWrite().offer->picture, "dark.png");
}

TEST(TextEditorModel, TheTextFollowsTheLogosWidth)
{
    MemoryStore store;
    MainWindowModel window(store, OneDarkPicture(), Fonts().List());
    window.TextEditor().SetLineText(0, "Магазин «Ромашка»");
    window.TextEditor().SetLineAlignEntry(0, 2);
    window.SetLogoWidth(170);
    TextLogoSettings settings = OneLine("Магазин «Ромашка»", kDefaultFontSize, TextAlign::RIGHT);
    settings.width = 170;
    EXPECT_EQ(window.Preview().Area(), ComposedText(test::kDejaVuSans, "DejaVu Sans", settings));
    // Narrower than the line: said, and the write refused until it fits again.
    window.SetLogoWidth(40);
    EXPECT_TRUE(window.TextEditor().Problem().starts_with("Текст не помещается: строка «Магазин «Ромашка»» шириной "))
        << window.TextEditor().Problem();
    EXPECT_TRUE(window.TextEditor().Problem().ends_with("а ширина логотипа — 40 точек"));
    EXPECT_FALSE(window.PressWrite().offer);
    window.SetLogoWidth(192);
    EXPECT_EQ(window.TextEditor().Problem(), "");
    EXPECT_TRUE(window.PressWrite().offer);
}

// A text that cannot go into the logo is said in src/text's words and refuses the write; the
// preview keeps the last text that could be drawn; mended, the write is offered again.
TEST(TextEditorModel, ATextThatCannotBeDrawnIsSaidAndRefusesTheWriteUntilMended)
{
    struct Case {
        const char* name;
        Values stored;
        std::function<void(TextEditorModel&)> spoil;
        std::string message;
        std::function<void(TextEditorModel&)> mend;
        bool oneChange = true;  // the preview then keeps the text from before it
    };
    const Case cases[] = {
        {"a letter the font lacks",
         {},
         [](TextEditorModel& editor) { editor.SetLineText(1, "漢字"); },
         "В шрифте «DejaVu Sans» нет букв «漢», «字»",
         [](TextEditorModel& editor) { editor.SetLineText(1, ""); }},
        {"too wide",
         {},
         [](TextEditorModel& editor) { editor.SetLineSize(0, 100); },
         "Текст не помещается: строка «Ромашка» шириной ",
         [](TextEditorModel& editor) { editor.SetFit(true); }},
        {"too high",
         {},
         [](TextEditorModel& editor) {
             for (std::size_t line = 1; line < kMaxTextLines; ++line) editor.SetLineText(line, "Р");
             for (std::size_t line = 0; line < kMaxTextLines; ++line) editor.SetLineSize(line, 40);
         },
         "Текст не помещается: его высота ",
         [](TextEditorModel& editor) {
             for (std::size_t line = 0; line < kMaxTextLines; ++line) editor.SetLineSize(line, 20);
         },
         false},
        {"a remembered font no longer installed",
         {{"Font", std::string("Gone Sans")}},
         [](TextEditorModel&) {},
         "Шрифт «Gone Sans» не найден",
         [](TextEditorModel& editor) { editor.SetFontEntry(1); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStore store(c.stored);
        MainWindowModel window(store, OneDarkPicture(), Fonts().List());
        TextEditorModel& editor = window.TextEditor();
        editor.SetLineText(0, "Ромашка");
        const LogoArea before = window.Preview().Area();
        c.spoil(editor);
        EXPECT_TRUE(editor.Shown().message.starts_with(c.message)) << editor.Shown().message;
        const WritePress press = window.PressWrite();
        ASSERT_TRUE(press.refusal);
        EXPECT_EQ(press.refusal->text, editor.Problem());
        EXPECT_FALSE(press.offer);
        if (!c.stored.empty()) {
            EXPECT_FALSE(editor.Shown().fontEntry);  // the list shows no entry for it
        }
        if (c.oneChange) {
            EXPECT_EQ(window.Preview().Area(), before);
        }
        c.mend(editor);
        EXPECT_EQ(editor.Shown().message, "");
        EXPECT_TRUE(window.PressWrite().offer);
        EXPECT_TRUE(window.Preview().HasText());
    }
}

TEST(TextEditorModel, AFaceTheFamilyLacksIsSaidAndTheRegularFaceDrawn)
{
    MemoryStore store;
    MainWindowModel window(store, OneDarkPicture(), Fonts().List());
    TextEditorModel& editor = window.TextEditor();
    editor.SetFontEntry(1);  // PT Sans: only its regular face on the shelf
    editor.SetLineText(0, "Ромашка");
    editor.SetItalic(true);
    EXPECT_EQ(editor.Shown().message, "В семействе «PT Sans» нет курсива");
    EXPECT_EQ(editor.Problem(), "");
    EXPECT_TRUE(window.PressWrite().offer);
    EXPECT_EQ(window.Preview().Area(), ComposedText(test::kPtSans, "PT Sans", OneLine("Ромашка")));
}

TEST(RememberedText, EachValueIsCheckedOnItsOwn)
{
    TextChoices good;
    good.lines[0] = {"Ромашка", 30, TextAlign::LEFT};
    good.lines[5] = {"ІПН 1234567890", kMaxFontSize, TextAlign::RIGHT};
    good.style = {"PT Sans", true, true, kMaxLineSpacing, kMaxFrame, true, TextPosition::ALONE};
    TextChoices wrong = good;
    wrong.lines[0] = {"", kDefaultFontSize, TextAlign::CENTRE};
    wrong.lines[5] = {"", kDefaultFontSize, TextAlign::CENTRE};
    wrong.style = {};
    struct Case {
        const char* name;
        Values stored;
        TextChoices choices;
    };
    const Case cases[] = {
        {"nothing stored", {}, {}},
        {"good values",
         {{"TextLine1", std::string("Ромашка")},
          {"TextSize1", 30},
          {"TextAlign1", std::string("left")},
          {"TextLine6", std::string("ІПН 1234567890")},
          {"TextSize6", kMaxFontSize},
          {"TextAlign6", std::string("right")},
          {"Font", std::string("PT Sans")},
          {"Bold", 1},
          {"Italic", 1},
          {"LineSpacing", kMaxLineSpacing},
          {"Frame", kMaxFrame},
          {"FitText", 1},
          {"TextPosition", std::string("alone")}},
         good},
        {"out of range or of the wrong type",
         {{"TextLine1", 5},
          {"TextSize1", kMinFontSize - 1},
          {"TextAlign1", std::string("Left")},
          {"TextSize6", kMaxFontSize + 1},
          {"TextAlign6", 2},
          {"Font", std::string("")},
          {"Bold", 2},
          {"Italic", std::string("1")},
          {"LineSpacing", -1},
          {"Frame", kMaxFrame + 1},
          {"FitText", -1},
          {"TextPosition", std::string("beside")}},
         wrong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStore store(c.stored);
        EXPECT_EQ(LoadTextChoices(store), c.choices);
    }
    MemoryStore store;
    for (std::size_t line = 0; line < kMaxTextLines; ++line) SaveTextLine(store, line, good.lines[line]);
    SaveTextStyle(store, good.style);
    EXPECT_EQ(LoadTextChoices(store), good);
}

}  // namespace
}  // namespace velior
