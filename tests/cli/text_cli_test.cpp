// velior-cli's text logo options, run as processes: what each option does to the dots, what is
// refused, and the fonts command.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "cli/cli_runner.h"

namespace velior::test {
namespace {

// At the default size this line fits the logo. At --font-size 24 it is 250 dots wide against the
// logo's 192, so the refusal test uses the same text as a line that is too wide.
const QString kShopName = QStringLiteral("Магазин «Ромашка»");
const QString kAddress = QStringLiteral("вул. Івана Франка, 5");

// gtest builds a new fixture for each test, so the directory and the counter start afresh and no
// test sees another's previews.
class TextCliTest : public ::testing::Test {
protected:
    // The logo area previewed with the arguments, or a null image when the preview failed.
    QImage Preview(const QStringList& arguments, CliRun* run = nullptr)
    {
        // The counter gives each call its own file (preview1.pbm, preview2.pbm), so a failed run
        // cannot pass off an earlier call's image as its own.
        const QString output = dir.filePath(QStringLiteral("preview%1.pbm").arg(++count));
        const CliRun done = RunCli(QStringList{"preview"} + arguments + QStringList{"--output", output});
        if (run) *run = done;
        // The run is handed over before this check, so the caller has its messages even on
        // failure. ASSERT_EQ cannot stand here: it returns without a value, and this method
        // returns an image.
        EXPECT_EQ(done.exitCode, 0) << done.err.toStdString();
        return QImage(output);
    }

    QTemporaryDir dir;
    int count = 0;
};

// The black dots' bounding box.
QRect Ink(const QImage& image)
{
    // A default QRect is null, and uniting it with a dot gives just that dot, so the first black
    // dot starts the box. An image without ink, or a null image, leaves it null with width 0.
    // right() is inclusive: in a logo 192 dots wide the last column is 191.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
}

// The line of the shop's name and address in DejaVu Sans, as velior-cli.exe under Wine also gives it.
TEST_F(TextCliTest, ShopNameAndAddressGiveTheRecordedDots)
{
    const QImage logo = Preview({"--text", kShopName, "--text", kAddress, "--font", "DejaVu Sans"});
    const QImage recorded(QStringLiteral(VELIOR_TEST_DATA "/text/shop-dejavu-sans.pbm"));
    // Two null images compare equal, so a missing recording must stop the test before the
    // comparison.
    ASSERT_FALSE(recorded.isNull());
    // QImage's equality takes the format into account, so both sides are brought to one format and
    // only the dots can differ.
    EXPECT_EQ(logo.convertToFormat(QImage::Format_Mono), recorded.convertToFormat(QImage::Format_Mono));
}

// Each option against the plain text: what it changes in the ink's box.
TEST_F(TextCliTest, EachOptionChangesTheDotsAsItSays)
{
    const QRect plain = Ink(Preview({"--text", "Ромашка"}));
    struct Case {
        const char* name;
        QStringList options;
        // Gets the ink's box with the options applied; some conditions compare it with plain,
        // which must outlive the table. For --center, a logo area 100 dots wide in 192 starts at
        // (192 - 100) / 2 = 46, so even left-aligned ink may not begin before column 46.
        std::function<bool(const QRect&)> holds;
    } cases[] = {
        {"--font-size larger", {"--font-size", "30"}, [&](const QRect& r) { return r.height() > plain.height(); }},
        {"--align left", {"--align", "left"}, [](const QRect& r) { return r.left() == 0 || r.left() == 1; }},
        {"--align right", {"--align", "right"}, [](const QRect& r) { return r.right() >= 190; }},
        {"--frame", {"--frame", "2"}, [](const QRect& r) { return r.left() == 0 && r.top() == 0 && r.right() == 191; }},
        {"--fit-text", {"--fit-text"}, [&](const QRect& r) { return r.width() > 170 && r.height() > plain.height(); }},
        {"--bold", {"--bold"}, [&](const QRect& r) { return r.width() > plain.width(); }},
        {"--width and --center", {"--width", "100", "--align", "left", "--center"},
         [](const QRect& r) { return r.left() >= 46; }},
        {"--font by file", {"--font", "/usr/share/fonts/truetype/paratype/PTS55F.ttf"},
         [&](const QRect& r) { return r != plain; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text is the one plain was measured from, so a difference in the box comes from the
        // case's options alone.
        const QRect ink = Ink(Preview(QStringList{"--text", "Ромашка"} + c.options));
        EXPECT_TRUE(c.holds(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    }
    // --italic leans: the top row's ink starts further right than the bottom row's.
    const QImage italic = Preview({"--text", "l", "--font-size", "40", "--italic"});
    // A lone "l" is close to a single stroke, so the first black dot of a row shows how far the
    // stroke has shifted there.
    const QRect tall = Ink(italic);
    // Gives the column of the row's first black dot, or -1 for a row without ink. The top and
    // bottom rows of a box that is not empty hold at least one black dot each.
    auto firstInk = [&](int y) {
        for (int x = 0; x < italic.width(); ++x)
            if (qGray(italic.pixel(x, y)) < 128) return x;
        return -1;
    };
    EXPECT_GT(firstInk(tall.top()), firstInk(tall.bottom()));
    // Per line: the second --align holds for the second line and the ones after it.
    const QImage two = Preview({"--text", "а", "--text", "б", "--text", "в", "--align", "left", "--align", "right"});
    EXPECT_LT(Ink(two.copy(0, 0, 192, 20)).left(), 5);
    // This strip takes in the second and third lines together, and left() is the leftmost ink of
    // both. Had the third line gone back to left alignment, the value would be near 0.
    EXPECT_GT(Ink(two.copy(0, 20, 192, 40)).left(), 180);
    // --line-spacing adds its dots between the lines.
    const int spaced = Ink(Preview({"--text", "а", "--text", "б", "--line-spacing", "10"})).height();
    // Two lines have one gap between them, so the ink grows by exactly 10, not by 10 for each
    // line.
    EXPECT_EQ(spaced, Ink(Preview({"--text", "а", "--text", "б"})).height() + 10);
}

TEST_F(TextCliTest, TextAboveOrBelowThePicture)
{
    // A solid black square, drawn at its own 40 x 40 size, so a white dot inside its area can only
    // mean that something else is there.
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::black);
    const QString picturePath = dir.filePath("black.png");
    ASSERT_TRUE(picture.save(picturePath));
    const QImage above = Preview({picturePath, "--width", "40", "--height", "40", "--text", "Ро", "--align", "left"});
    const QImage below = Preview({picturePath, "--width", "40", "--height", "40", "--text", "Ро", "--align", "left",
                                  "--text-position", "below"});
    EXPECT_NE(qGray(above.pixel(20, 0)), 0);   // the text's top line is white between letters
    EXPECT_EQ(qGray(below.pixel(20, 0)), 0);   // the picture first
    // A picture left at the top would fill rows 0 to 39. This row is 40 plus the text's first ink
    // row, so it lies past that, and black here shows that the picture moved down to make room for
    // the text.
    EXPECT_EQ(qGray(above.pixel(20, 39 + Ink(above).top() + 1)), 0);
}

TEST_F(TextCliTest, WhatCannotBeDrawnIsRefusedBeforeAnythingIsWritten)
{
    struct Case {
        QStringList arguments;
        // A fragment that the error output must contain, not the whole of it: for --frame and
        // --line-spacing only the option's name is looked for.
        QString message;
    } cases[] = {
        {{"--text", "ґ", "--font", "DejaVu Math TeX Gyre"}, "В шрифте «DejaVu Math TeX Gyre» нет буквы «ґ»"},
        {{"--text", kShopName, "--font-size", "24"},
         "Текст не помещается: строка «Магазин «Ромашка»» шириной 250 точек, а ширина логотипа — 192 точки"},
        {{"--text", "а", "--font", "Нет такого"}, "Шрифт «Нет такого» не найден"},
        {{}, "не указан файл изображения или текст (--text)"},
        {{"--text", "а", "--font-size", "5"}, "значение --font-size должно быть целым числом от 6 до 200, а не «5»"},
        {{"--text", "а", "--align", "middle"}, "значение --align должно быть left, center или right, а не «middle»"},
        {{"--text", "а", "--frame", "5"}, "--frame"},
        {{"--text", "а", "--line-spacing", "51"}, "--line-spacing"},
        {{"--text", "а", "--text-position", "left"}, "значение --text-position должно быть above или below, а не «left»"},
        {{"--text", "а", "--fit-text", "--font-size", "20"}, "--fit-text и --font-size несовместимы"},
        {{"--text", "а", "--font-size", "10", "--font-size", "12"}, "значений --font-size больше, чем строк --text"},
        {{"--text", "1", "--text", "2", "--text", "3", "--text", "4", "--text", "5", "--text", "6", "--text", "7"},
         "строк --text может быть не больше 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // All cases share this path and none may create it, so a file written by one case would
        // also fail the cases after it.
        const QString output = dir.filePath("refused.png");
        const CliRun run = RunCli(QStringList{"preview"} + c.arguments + QStringList{"--output", output});
        // Exit code 2 is expected for bad option values and for text that cannot be drawn alike.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(output));
    }
    // A bold asked of a family without one is said, and the text is drawn all the same.
    CliRun run;
    // Preview itself expects exit code 0, which makes this a warning and not a refusal; the run is
    // passed in only to read the message.
    Preview({"--text", "a", "--font", "DejaVu Math TeX Gyre", "--bold"}, &run);
    EXPECT_TRUE(run.err.contains("В семействе «DejaVu Math TeX Gyre» нет полужирного начертания")) << run.err.toStdString();
}

TEST_F(TextCliTest, FontsListsTheFacesWithTheirFiles)
{
    const CliRun text = RunCli({"fonts"});
    ASSERT_EQ(text.exitCode, 0);
    // Each face is one line of family, style and file, parted by tabs. The paths are absolute, so
    // the test needs the DejaVu and PT Sans fonts installed in these directories.
    EXPECT_TRUE(text.out.contains("DejaVu Sans\tBold\t/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf\n"));
    EXPECT_TRUE(text.out.contains("PT Sans\tRegular\t/usr/share/fonts/truetype/paratype/PTS55F.ttf\n"));
    const CliRun json = RunCli({"fonts", "--json"});
    ASSERT_EQ(json.exitCode, 0);
    // Output that is not valid JSON gives an empty object, so the checks below fail instead of
    // reading something undefined.
    const QJsonObject result = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(result["outcome"].toString(), "succeeded");
    const QJsonArray fonts = result["fonts"].toArray();
    // The text form ends each face with a newline and has no heading line, so its newlines must
    // equal the JSON entries. A heading added to the text would break this.
    EXPECT_EQ(fonts.size(), text.out.count('\n'));
    bool found = false;
    // The order of the faces is not relied on: the entry may stand anywhere, but family, style and
    // file must match in the same one.
    for (const auto& font : fonts)
        found = found || (font.toObject()["family"] == "DejaVu Sans" && font.toObject()["style"] == "Book" &&
                          font.toObject()["file"] == "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace velior::test
