// Text logos drawn by FreeType: golden dots for two Debian fonts, every letter of four alphabets,
// what is said when a letter is missing or the text does not fit, alignment, frame and fit.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "lang/translate.h"
#include "text/text_fonts.h"
#include "text/text_logo.h"

namespace velior {
namespace {

using test::FontFile;

// The dots as text, '#' black and '.' white, one line a row.
std::string Art(const DotBlock& dots)
{
    // Every row ends in a newline, the last one too, so a golden file holds exactly Height() lines
    // of Width() characters, and a block with no rows gives an empty string.
    std::string art;
    for (int y = 0; y < dots.Height(); ++y) {
        for (int x = 0; x < dots.Width(); ++x) art += dots.IsBlack(x, y) ? '#' : '.';
        art += '\n';
    }
    return art;
}

// Read in binary so that no platform translates line ends and the text compares byte for byte with
// Art's. A file that cannot be opened gives an empty string, so a missing golden file shows up as
// a failed comparison with the drawn dots.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// One left-aligned line drawn by a fresh rasteriser, so no call can depend on an earlier one.
// Settings other than the line and the width keep their defaults.
TextLogo DrawOne(const FontChoice& font, const std::string& text, int size, int width = kLogoAreaWidth)
{
    TextRasteriser rasteriser;
    TextLogoSettings settings;
    settings.lines = {{text, size, TextAlign::LEFT}};
    settings.width = width;
    return rasteriser.Draw(font, settings);
}

// The first and one past the last inked column of rows [top, bottom), columns from `inset` to
// `inset` before the right edge.
std::pair<int, int> InkColumns(const DotBlock& dots, int top, int bottom, int inset = 0)
{
    // These starting values are also the answer for rows without ink: first stays at Width() and
    // last at 0. The letters test relies on this, taking first < Width() to mean that at least one
    // dot is black.
    int first = dots.Width();
    int last = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = inset; x < dots.Width() - inset; ++x)
            if (dots.IsBlack(x, y)) {
                first = std::min(first, x);
                last = std::max(last, x + 1);
            }
    return {first, last};
}

// One golden drawing: both texts go into the same logo as two lines of the same size, so a single
// file covers left and right alignment.
struct GoldenCase {
    const char* name;  // the golden file in tests/data/text, without ".txt"
    std::string file;
    std::string family;
    int size;
    std::string first;   // left-aligned
    std::string second;  // right-aligned
};

// Written from the Linux build once, looked at, and kept: every platform must give these dots from
// the same font file. VELIOR_WRITE_GOLDEN=1 writes them again after a deliberate change.
TEST(TextLogoGolden, SameDotsAsRecordedForEachFontAndSize)
{
    // Pairs the fonts' kerning tables move closer (Ta, AV: their tables kern Latin pairs only),
    // quotes, a sign, and the Ukrainian, Belarusian and Kazakh letters.
    const std::string wide1 = "«Ромашка» Ta AV №5";
    const std::string wide2 = "ґїєў әғқңөұүһ";
    // Each text must fit the default logo width at its size, or the case stops at TEXT_DRAWN; the
    // cases of 24 and 40 therefore carry shorter texts than those of 12 and 16.
    const std::vector<GoldenCase> cases = {
        {"dejavu-sans-12", test::kDejaVuSans, "DejaVu Sans", 12, wide1, wide2},
        {"dejavu-sans-16", test::kDejaVuSans, "DejaVu Sans", 16, wide1, wide2},
        {"dejavu-sans-24", test::kDejaVuSans, "DejaVu Sans", 24, "«Ромашка» AV", "ґїєў әғқ"},
        {"dejavu-sans-40", test::kDejaVuSans, "DejaVu Sans", 40, "Ta №5", "ґ әү"},
        {"pt-sans-12", test::kPtSans, "PT Sans", 12, wide1, wide2},
        {"pt-sans-16", test::kPtSans, "PT Sans", 16, wide1, wide2},
        {"pt-sans-24", test::kPtSans, "PT Sans", 24, "«Ромашка» AV", "ґїєў әғқ"},
        {"pt-sans-40", test::kPtSans, "PT Sans", 40, "Ta №5", "ґ әү"},
    };
    // Only the variable's presence counts, not its value: VELIOR_WRITE_GOLDEN=0 would write the
    // files as well.
    const bool write = std::getenv("VELIOR_WRITE_GOLDEN") != nullptr;
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextRasteriser rasteriser;
        TextLogoSettings settings;
        settings.lines = {{c.first, c.size, TextAlign::LEFT}, {c.second, c.size, TextAlign::RIGHT}};
        const TextLogo logo = rasteriser.Draw(FontFile(c.file, c.family), settings);
        // Checked before anything is written, so a refused drawing cannot replace a golden file
        // with an empty one. It ends the whole test, leaving the cases after it undrawn.
        ASSERT_EQ(logo.result, TextLogoResult::TEXT_DRAWN) << logo.message;
        const std::string path = std::string(VELIOR_TEST_DATA) + "/text/" + c.name + ".txt";
        // The temporary stream closes at the end of this statement, so the comparison below reads
        // the finished file. When writing, that comparison shows only that the file was stored.
        if (write) std::ofstream(path, std::ios::binary) << Art(logo.dots);
        EXPECT_EQ(Art(logo.dots), ReadFile(path));
    }
}

// Upper and lower case of each alphabet; the Cyrillic letters of Ukrainian, Belarusian and Kazakh
// beyond Russian's.
const std::vector<std::pair<const char*, const char*>> kAlphabets = {
    {"Russian", "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя"},
    {"Ukrainian", "ҐЄІЇґєії"},
    {"Belarusian", "ЎўІі"},
    {"Kazakh", "ӘҒҚҢӨҰҮҺІәғқңөұүһі"},
};

// The next letter of UTF-8 text at i.
std::string LetterAt(const std::string& text, std::size_t i)
{
    // The lead byte always counts, so the caller's loop moves on whatever the bytes are.
    // Continuation bytes have the top bits 10, which the mask 0xC0 picks out: "Ґ" is D2 90, and 90
    // & C0 is 80, so the length becomes 2.
    std::size_t length = 1;
    while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) ++length;
    return text.substr(i, length);
}

TEST(TextLogoLetters, EveryLetterOfTheFourAlphabetsIsDrawnWithInk)
{
    for (const auto& font : {FontFile(test::kDejaVuSans, "DejaVu Sans"), FontFile(test::kPtSans, "PT Sans")}) {
        TextRasteriser rasteriser;
        for (const auto& [language, letters] : kAlphabets) {
            SCOPED_TRACE(font.family + " " + language);
            const std::string all = letters;
            for (std::size_t i = 0; i < all.size();) {
                const std::string letter = LetterAt(all, i);
                i += letter.size();
                const TextLogo logo = DrawOne(font, letter, 24);
                // A refused letter ends the test here, while a letter drawn without ink is only
                // recorded and the loop goes on to the next.
                ASSERT_EQ(logo.result, TextLogoResult::TEXT_DRAWN) << letter << " " << logo.message;
                EXPECT_LT(InkColumns(logo.dots, 0, logo.dots.Height()).first, logo.dots.Width()) << letter;
            }
        }
    }
}

TEST(TextLogoMessages, MissingLettersAreNamedBeforeAnythingIsDrawn)
{
    const FontChoice math = FontFile(test::kDejaVuMath, "DejaVu Math TeX Gyre");
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"one", "Ponyville ґ", "В шрифте «DejaVu Math TeX Gyre» нет буквы «ґ»"},
        {"several, each once", "Қазақ", "В шрифте «DejaVu Math TeX Gyre» нет букв «Қ», «а», «з», «қ»"},
    };
    // In the first case the Latin letters and the space pass, so one letter is named, in the
    // singular. "Қазақ" has five letters but four names: the second «а» is not repeated, «Қ» and
    // «қ» count as different letters, and the order is that of first appearance.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextLogo logo = DrawOne(math, c.text, 16);
        EXPECT_EQ(logo.result, TextLogoResult::TEXT_LETTER_MISSING);
        EXPECT_EQ(logo.message, c.message);
        // A refusal carries no partly drawn logo, even when some letters of the text are in the
        // font.
        EXPECT_TRUE(logo.dots.Empty());
    }
    // The letters it has draw.
    EXPECT_EQ(DrawOne(math, "Ponyville", 16).result, TextLogoResult::TEXT_DRAWN);
}

TEST(TextLogoMessages, TextThatDoesNotFitSaysItsWidthOrHeightAgainstTheLogos)
{
    const FontChoice font = FontFile(test::kDejaVuSans, "DejaVu Sans");
    const TextLogo wide = DrawOne(font, "Магазин «Ромашка»", 24);
    EXPECT_EQ(wide.result, TextLogoResult::TEXT_TOO_WIDE);
    EXPECT_EQ(wide.message,
              "Текст не помещается: строка «Магазин «Ромашка»» шириной 250 точек, а ширина логотипа — 192 точки");

    TextRasteriser rasteriser;
    TextLogoSettings framed;
    // The frame and its margin come off both sides: with a frame of 2 and a margin of 3, 100 - 2 *
    // (2 + 3) leaves the 90 dots the message must give.
    framed.lines = {{"Ромашка", 24, TextAlign::CENTRE}};
    framed.width = 100;
    framed.frame = 2;
    const TextLogo inside = rasteriser.Draw(font, framed);
    EXPECT_EQ(inside.result, TextLogoResult::TEXT_TOO_WIDE);
    // Only the end of the message is compared; the line's own width before it is not fixed by this
    // test.
    EXPECT_NE(inside.message.find("а ширина логотипа внутри рамки — 90 точек"), std::string::npos) << inside.message;

    TextLogoSettings high;
    // Six is the most lines a logo may have, so the refusal comes from the height and not from the
    // count. The 288 dots expected make 48 for each line, against the 200 available.
    high.lines.assign(6, {"Ро", 40, TextAlign::CENTRE});
    const TextLogo tall = rasteriser.Draw(font, high);
    EXPECT_EQ(tall.result, TextLogoResult::TEXT_TOO_HIGH);
    EXPECT_EQ(tall.message, "Текст не помещается: его высота 288 точек, а высота логотипа — 200 точек");

    // Russian picks the form by the last digits: 1 takes «точка» and 22 «точки», but numbers
    // ending in 11 to 14 take «точек», which is why 12 and 111 are here beside them.
    EXPECT_EQ(DotsText(1), "1 точка");
    EXPECT_EQ(DotsText(22), "22 точки");
    EXPECT_EQ(DotsText(12), "12 точек");
    EXPECT_EQ(DotsText(111), "111 точек");
}

// The text logo's refusals in each language, its dots counted in each language's form.
TEST(TextLogoMessages, RefusalsAreToldInTheLanguageSet)
{
    const FontChoice font = FontFile(test::kDejaVuSans, "DejaVu Sans");
    const FontChoice math = FontFile(test::kDejaVuMath, "DejaVu Math TeX Gyre");
    // The language set here outlasts the test, and the other tests compare Russian messages, so it
    // must be put back at the end. The checks are all EXPECT, since a failed ASSERT would return
    // before that.
    SetLanguage(Language::ENGLISH);
    EXPECT_EQ(DrawOne(font, "Магазин «Ромашка»", 24).message,
              "The text does not fit: the line \"Магазин «Ромашка»\" is 250 dots wide, and the logo is 192 dots wide");
    EXPECT_EQ(DrawOne(math, "Ponyville ґ", 16).message, "The font \"DejaVu Math TeX Gyre\" has no letter \"ґ\"");
    EXPECT_EQ(DotsText(1), "1 dot");
    // 21 tells the languages apart: English has the plural for everything but 1, while Ukrainian
    // below goes by the last digit and takes the singular form.
    EXPECT_EQ(DotsText(21), "21 dots");
    SetLanguage(Language::UKRAINIAN);
    EXPECT_EQ(DrawOne(font, "Магазин «Ромашка»", 24).message,
              "Текст не вміщується: рядок «Магазин «Ромашка»» завширшки 250 точок, а ширина логотипа — 192 точки");
    EXPECT_EQ(DrawOne(math, "Қазақ", 16).message, "У шрифті «DejaVu Math TeX Gyre» немає літер «Қ», «а», «з», «қ»");
    EXPECT_EQ(DotsText(21), "21 точка");
    EXPECT_EQ(DotsText(0), "0 точок");
    SetLanguage(Language::RUSSIAN);
}

TEST(TextLogoLayout, EachLineAlignsItsInkWithinTheWidthOrTheFrame)
{
    const FontChoice font = FontFile(test::kDejaVuSans, "DejaVu Sans");
    struct Case {
        const char* name;
        TextAlign align;
        int frame;
        // Read for left-aligned cases alone; the right-aligned case also holds -1 and is checked
        // by its last inked column.
        int expectedFirst;  // -1: centred, checked by the gaps
    } cases[] = {
        {"left", TextAlign::LEFT, 0, 0},
        {"right", TextAlign::RIGHT, 0, -1},
        {"centre", TextAlign::CENTRE, 0, -1},
        {"left in a frame of 3", TextAlign::LEFT, 3, 3 + kFrameMargin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextRasteriser rasteriser;
        TextLogoSettings settings;
        settings.lines = {{"Ромашка", 20, c.align}};
        settings.width = 150;
        settings.frame = c.frame;
        const TextLogo logo = rasteriser.Draw(font, settings);
        ASSERT_EQ(logo.result, TextLogoResult::TEXT_DRAWN);
        // The rows of the frame's top and bottom bars are black from side to side and would pass
        // for text, so they are left out together with the margin. Without a frame there is no
        // margin either.
        const int border = c.frame > 0 ? c.frame + kFrameMargin : 0;
        // The columns skipped are the frame's alone, not the margin's, so ink that strayed into
        // the margin would still be found and fail the check of the first column.
        const auto [first, last] = InkColumns(logo.dots, border, logo.dots.Height() - border, c.frame);
        if (c.align == TextAlign::LEFT) {
            EXPECT_EQ(first, c.expectedFirst);
        } else if (c.align == TextAlign::RIGHT) {
            // last is one past the ink, so 150 means that column 149, the rightmost, is inked.
            EXPECT_EQ(last, 150);
        } else {
            // first is the gap on the left and 150 - last the gap on the right. An odd remainder
            // cannot be halved: ink 81 columns wide leaves 69, split into 34 and 35, so a
            // difference of 1 is allowed.
            EXPECT_LE(std::abs(first - (150 - last)), 1);
        }
        // Each ring is one dot further in, tested near the middle of the four sides. With a frame
        // of 3 these are rows and columns 0 to 2 from each edge.
        for (int ring = 0; ring < c.frame; ++ring) {
            EXPECT_TRUE(logo.dots.IsBlack(75, ring));
            EXPECT_TRUE(logo.dots.IsBlack(ring, logo.dots.Height() / 2));
            EXPECT_TRUE(logo.dots.IsBlack(149 - ring, logo.dots.Height() / 2));
            EXPECT_TRUE(logo.dots.IsBlack(75, logo.dots.Height() - 1 - ring));
        }
        if (c.frame > 0) {
            // The first row inside the frame must be white, so a frame thicker than asked for
            // fails too.
            EXPECT_FALSE(logo.dots.IsBlack(75, c.frame));
        }
    }
}

TEST(TextLogoLayout, LinesStackWithTheirOwnSizesAndTheSpacingBetween)
{
    const FontChoice font = FontFile(test::kDejaVuSans, "DejaVu Sans");
    TextRasteriser rasteriser;
    TextLogoSettings one;
    one.lines = {{"Ро", 16, TextAlign::LEFT}};
    TextLogoSettings two;
    two.lines = {{"Ро", 30, TextAlign::LEFT}};
    TextLogoSettings both = one;
    both.lines.push_back(two.lines[0]);
    both.lineSpacing = 7;
    // One rasteriser draws all three logos, so the sum also fails if a size or spacing is carried
    // over from one drawing to the next. The 7 is counted once, between the two lines.
    const int h1 = rasteriser.Draw(font, one).dots.Height();
    const int h2 = rasteriser.Draw(font, two).dots.Height();
    EXPECT_EQ(rasteriser.Draw(font, both).dots.Height(), h1 + 7 + h2);
    // Shows that the sizes 16 and 30 really differ in height; otherwise the sum would hold even if
    // both lines were drawn at one size.
    EXPECT_GT(h2, h1);
}

TEST(TextLogoLayout, FitPicksTheLargestSizeAtWhichTheWidestLineFits)
{
    const FontChoice font = FontFile(test::kDejaVuSans, "DejaVu Sans");
    for (int width : {60, 120, 192}) {
        SCOPED_TRACE(width);
        TextRasteriser rasteriser;
        TextLogoSettings settings;
        settings.lines = {{"Ромашка", 10, TextAlign::LEFT}, {"ул. Ленина, 5", 10, TextAlign::LEFT}};
        settings.width = width;
        settings.fit = true;
        const TextLogo fitted = rasteriser.Draw(font, settings);
        ASSERT_EQ(fitted.result, TextLogoResult::TEXT_DRAWN);
        EXPECT_LE(InkColumns(fitted.dots, 0, fitted.dots.Height()).second, width);
        settings.fit = false;
        // With fit off the lines are drawn at the size given, and one size larger must be refused
        // for its width. Together with the successful drawing above, this shows that fittedSize is
        // the largest that fits. The widths tried must be ones where width is the limit reached
        // first.
        for (TextLine& line : settings.lines) line.size = fitted.fittedSize + 1;
        EXPECT_EQ(rasteriser.Draw(font, settings).result, TextLogoResult::TEXT_TOO_WIDE);
    }
}

TEST(TextLogoLayout, NoLetterGivesNoDotsAndMoreThanSixLinesAreRefused)
{
    const FontChoice font = FontFile(test::kDejaVuSans, "DejaVu Sans");
    TextRasteriser rasteriser;
    TextLogoSettings empty;
    // A line is present but has no text, which gives a result of its own rather than TEXT_DRAWN
    // with an empty block.
    empty.lines = {{"", 16, TextAlign::LEFT}};
    EXPECT_EQ(rasteriser.Draw(font, empty).result, TextLogoResult::TEXT_EMPTY);
    TextLogoSettings seven;
    // One line over the limit, each a single small letter, so neither width nor a missing letter
    // gives a reason to refuse.
    seven.lines.assign(7, {"а", 10, TextAlign::LEFT});
    const TextLogo refused = rasteriser.Draw(font, seven);
    EXPECT_EQ(refused.result, TextLogoResult::TEXT_TOO_MANY_LINES);
    EXPECT_EQ(refused.message, "В логотипе может быть не больше 6 строк текста");
}

}  // namespace
}  // namespace velior
