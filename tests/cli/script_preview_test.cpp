// velior-cli script and preview, run as processes: what they print and write, and how they refuse.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "picture/hostile_pictures.h"

namespace {

using velior::test::CliRun;
using velior::test::RunCli;

// A script row carries 24 byte fields for 192 dots, each ended by its own semicolon, so Zeros(22)
// is the blank remainder after two bytes of picture. The last field ends with a semicolon as well,
// which lets results be joined without a separator.
std::string Zeros(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += "0;";
    return text;
}

// googletest builds a new fixture for each test, so each one works in its own temporary folder and
// fixed names such as logo.png cannot clash between tests. The helpers write their picture into
// that folder and return the full path, because the program under test runs as a separate process
// and needs a file to open.
class ScriptPreviewTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }

    // Row 0 black at columns 0 to 11; row 1 black at the even columns.
    QString WorkedExamplePicture() const
    {
        // Packed eight dots to a byte with the leftmost dot in the high bit, row 0 is 11111111
        // 1111, that is 255 and 240 once padded with zeros, and row 1 is 10101010 1010, that is
        // 170 and 160. The expected scripts are written from these four numbers, so a change to
        // the pattern must change them too.
        QImage image(12, 2, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int x = 0; x < 12; ++x) {
            image.setPixel(x, 0, qRgb(0, 0, 0));
            if (x % 2 == 0) image.setPixel(x, 1, qRgb(0, 0, 0));
        }
        EXPECT_TRUE(image.save(Path("example.png")));
        return Path("example.png");
    }

    // A colourful picture that is the same on every run: colour and opacity come from the
    // coordinates, for example pixel (1, 0) gets red 7, green 0, blue 0 and alpha 1. The alpha
    // channel passes through its whole range, so blending of half-transparent dots is exercised
    // too. At 300 x 170 it is wider than the 192 dots of a logo, and the heights expected of --fit
    // are worked out from this size.
    QString PhotoPicture() const
    {
        QImage image(300, 170, QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgba((x * 7 + y) % 256, (x * y) % 256, (y * 3) % 256, (x + y) % 256));
        EXPECT_TRUE(image.save(Path("photo.png")));
        return Path("photo.png");
    }

    // Deletes the folder and what the test left in it when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(ScriptPreviewTest, ScriptPrintsTheCommandListAlone)
{
    const QString picture = WorkedExamplePicture();
    // Rows are sent at full width even for a picture 12 dots wide: two bytes of picture and 22
    // zeros make 24 bytes. Row numbers start at 1.
    const QString rowsA =
        QString::fromStdString("W136;1;255;240;" + Zeros(22) + "\nW136;2;170;160;" + Zeros(22) + "\n");
    // Model B sends the same bytes per row under another command number, so its rows are derived
    // from those of model A.
    const QString rowsB = QString(rowsA).replace("W136;", "W139;");
    struct Case {
        QStringList options;
        QString out;
    };
    // In the header for model A the third field is the placement, 1 when left out, and the fourth
    // is the height. Model B leaves those empty and carries the same two values five fields
    // further on. The cases also cover both spellings of an option value, a lower-case model
    // letter, and a height of 0, which gives the header with no rows after it.
    const std::vector<Case> cases = {
        {{"--width", "12", "--height", "2"}, "W5;1;1;2;;;;;;;\n" + rowsA},
        {{"--width=12", "--height=2", "--model", "B"}, "W5;1;;;;;;1;2;;\n" + rowsB},
        {{"--width", "12", "--height", "2", "--placement", "0", "--model", "a"}, "W5;1;0;2;;;;;;;\n" + rowsA},
        {{"--height", "0", "--placement", "3"}, "W5;1;3;0;;;;;;;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const CliRun run = RunCli(QStringList{"script", picture} + c.options);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }

    // With no options the logo takes the full 200 rows although the picture has two, so the list
    // is one header and 200 rows, 201 lines.
    const CliRun defaults = RunCli({"script", picture});
    const QStringList lines = defaults.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 201);
    EXPECT_EQ(lines[0], "W5;1;1;200;;;;;;;");
    // The command name and the row number end in one semicolon each, and the 24 bytes add one
    // apiece, 26 in all.
    EXPECT_EQ(lines[200].count(';'), 2 + 24);
}

// The preview file and the rows of the script carry the same dots, for the same options.
TEST_F(ScriptPreviewTest, PreviewHoldsExactlyTheDotsTheScriptSends)
{
    const QString picture = PhotoPicture();
    // Each set of options goes to both subcommands, so scaling, rotation, centring, inversion and
    // halftone have to give the same result on both paths. The preview file is overwritten on
    // every pass.
    for (const QStringList& options :
         {QStringList{}, QStringList{"--width", "100", "--height", "150", "--threshold", "90"},
          QStringList{"--width", "37", "--threshold", "255"}, QStringList{"--dither"},
          QStringList{"--dither", "--fit", "--width", "150", "--threshold", "100"},
          QStringList{"--dither", "atkinson", "--width", "101", "--center", "--invert"},
          QStringList{"--dither=ordered", "--rotate", "90", "--fit", "--width", "80"},
          QStringList{"--rotate", "270", "--center", "--width", "60", "--height", "120"}}) {
        SCOPED_TRACE(options.join(' ').toStdString());
        const CliRun script = RunCli(QStringList{"script", picture} + options);
        ASSERT_EQ(script.exitCode, 0) << script.err.toStdString();
        const CliRun preview = RunCli(QStringList{"preview", picture, "--output", Path("logo.png")} + options);
        ASSERT_EQ(preview.exitCode, 0) << preview.err.toStdString();
        // The two streams are joined, so one comparison shows that a successful preview prints
        // nothing on either.
        EXPECT_EQ(preview.out + preview.err, "");

        const QImage image(Path("logo.png"));
        // The preview shows the whole 192 x 200 area, whatever --width and --height say.
        ASSERT_EQ(image.size(), QSize(192, 200));
        QStringList rows = script.out.split('\n', Qt::SkipEmptyParts);
        // With the header gone, rows[y] is the row that belongs to line y of the preview.
        rows.removeFirst();
        int blackDots = 0;
        for (int y = 0; y < 200; ++y) {
            QStringList bytes;
            // Drops the command name and the row number, so that bytes[0] holds dots 0 to 7. The
            // list stays empty below the last row of the script.
            if (y < rows.size()) bytes = rows[y].split(';', Qt::SkipEmptyParts).mid(2);
            for (int x = 0; x < 192; ++x) {
                const QRgb pixel = image.pixel(x, y);
                ASSERT_TRUE(pixel == 0xFF000000 || pixel == 0xFFFFFFFF) << "not pure black or white at " << x;
                // The high bit is the leftmost dot: x = 10 lies in byte 1 and is read with a shift
                // of 7 - 2 = 5. The row check has to come first, since bytes is empty past the end
                // of the script; those dots count as not sent and must be white in the preview.
                const bool sent = y < rows.size() && ((bytes[x / 8].toInt() >> (7 - x % 8)) & 1) != 0;
                ASSERT_EQ(pixel == 0xFF000000, sent) << "dot " << x << "," << y;
                blackDots += sent;
            }
        }
        // Two blank logos would agree with each other as well, so some dots have to be black.
        EXPECT_GT(blackDots, 0);
    }
}

// --dither alone is Floyd-Steinberg, wherever it stands (before the picture too), and the picture
// after it stays the picture; --threshold auto prints the level it chose, and that level as a number
// gives the same commands.
TEST_F(ScriptPreviewTest, DitherAloneAndAutomaticThreshold)
{
    const QString picture = PhotoPicture();
    // The run with the halftone spelled out is the reference for the two runs that leave its name
    // off.
    const CliRun named = RunCli({"script", picture, "--dither", "fs"});
    ASSERT_EQ(named.exitCode, 0) << named.err.toStdString();
    // In the first form the picture follows directly after --dither, where an option that took any
    // next word as its value would swallow it.
    for (const QStringList& alone :
         {QStringList{"script", "--dither", picture}, QStringList{"script", picture, "--dither"}}) {
        const CliRun run = RunCli(alone);
        EXPECT_EQ(run.out, named.out) << alone.join(' ').toStdString();
    }
    // Shows that the name given has an effect; otherwise the equalities above would hold even if
    // it were ignored.
    EXPECT_NE(RunCli({"script", picture, "--dither", "atkinson"}).out, named.out);

    const CliRun automatic = RunCli({"script", picture, "--threshold", "auto"});
    ASSERT_EQ(automatic.exitCode, 0) << automatic.err.toStdString();
    // Anchored at both ends, so the level line must be all that stderr holds. The number is
    // captured to be given back as a plain threshold below.
    const QRegularExpressionMatch level =
        QRegularExpression(QStringLiteral("^Порог яркости \\(auto\\): (\\d+)\n$")).match(automatic.err);
    ASSERT_TRUE(level.hasMatch()) << automatic.err.toStdString();
    // A program that reported 127 whatever the picture would pass the comparison below, but not
    // this check.
    EXPECT_NE(level.captured(1), QStringLiteral("127"));
    EXPECT_EQ(RunCli({"script", picture, "--threshold", level.captured(1)}).out, automatic.out);
}

// --fit takes the height from the picture's proportion (300 x 170), or, for a tall picture, stops
// it at 200 and takes the width from it; --dither makes other dots than the threshold alone.
TEST_F(ScriptPreviewTest, FitAndDitherChangeTheLogo)
{
    const QString wide = PhotoPicture();
    // Scaled to the limit of 200 rows, this picture is 200 * 170 / 300 = 113.3 dots wide, so 113.
    // It is all black, which lets the width be read off the bytes of a row.
    QImage tallImage(170, 300, QImage::Format_RGB32);
    tallImage.fill(Qt::black);
    ASSERT_TRUE(tallImage.save(Path("tall.png")));
    struct Case {
        QStringList arguments;
        QString header;
        int blackBytesPerRow;  // of a black picture: the width in whole bytes
    };
    // The heights follow from the 300 x 170 photo: at the full width 192 * 170 / 300 = 108.8 gives
    // 109, and at width 100 it is 56.7, so 57. A count of -1 leaves the row bytes unchecked,
    // because the photo has no simple expected row.
    for (const Case& c : {Case{{"script", wide, "--fit"}, "W5;1;1;109;;;;;;;", -1},
                          Case{{"script", wide, "--fit", "--width", "100"}, "W5;1;1;57;;;;;;;", -1},
                          Case{{"script", Path("tall.png"), "--fit"}, "W5;1;1;200;;;;;;;", 14}}) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliRun run = RunCli(c.arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(lines[0], c.header);
        if (c.blackBytesPerRow >= 0) {  // 113 dots wide: 14 whole bytes, then 0x80
            // The 113th dot alone sets the high bit of the fifteenth byte, 128, and 24 - 14 - 1 =
            // 9 zero bytes fill the row.
            EXPECT_EQ(lines[1], "W136;1;" + QString("255;").repeated(c.blackBytesPerRow) + "128;" +
                                    QString::fromStdString(Zeros(24 - c.blackBytesPerRow - 1)));
        }
    }
    const CliRun plain = RunCli({"script", wide});
    const CliRun dithered = RunCli({"script", wide, "--dither"});
    ASSERT_EQ(dithered.exitCode, 0) << dithered.err.toStdString();
    // The halftone changes the dots, not the number of commands: still a header and 200 rows.
    EXPECT_EQ(dithered.out.count('\n'), 201);
    EXPECT_NE(dithered.out, plain.out);
}

// --invert on a white logo with a transparent background: the logo prints as its shape, in every
// halftone and at the automatic threshold, and nothing outside the logo's 192 x 96 dots. (It used to
// print as a solid block.)
TEST_F(ScriptPreviewTest, InvertPrintsAWhiteLogoOnTransparencyAsItsShape)
{
    // A bar 150 dots wide with a stem 30 dots wide below it. The same function draws the logo and
    // judges the result, so the two cannot drift apart.
    auto inShape = [](int x, int y) { return (x >= 20 && x < 170 && y >= 10 && y < 30) || (x >= 80 && x < 110 && y < 90); };
    QImage logo(192, 96, QImage::Format_ARGB32);
    // Qt::transparent is black with zero alpha, so the background differs from the shape in colour
    // as well as in opacity, and code that inverted colours without regard to alpha would turn it
    // white.
    logo.fill(Qt::transparent);
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            if (inShape(x, y)) logo.setPixel(x, y, qRgba(255, 255, 255, 255));
    ASSERT_TRUE(logo.save(Path("white-logo.png")));
    for (const QStringList& options : {QStringList{}, QStringList{"--dither", "fs"}, QStringList{"--dither", "atkinson"},
                                       QStringList{"--dither", "ordered"}, QStringList{"--threshold", "auto"}}) {
        SCOPED_TRACE(options.join(' ').toStdString());
        // Width and height equal the picture's own size, so no scaling blurs the edges and each
        // dot can be compared exactly.
        const CliRun run = RunCli(QStringList{"preview", Path("white-logo.png"), "--output", Path("logo.png"), "--invert",
                                              "--width", "192", "--height", "96"} +
                                  options);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QImage image(Path("logo.png"));
        ASSERT_EQ(image.size(), QSize(192, 200));
        // Counts the dots that disagree and checks the sum once, which gives one figure per set of
        // options instead of a failure for each dot.
        int wrong = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 192; ++x) wrong += (image.pixel(x, y) == 0xFF000000) != (y < 96 && inShape(x, y)) ? 1 : 0;
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(ScriptPreviewTest, BadUsageAndBadPicturesExitWithTwoAndSayWhy)
{
    const QString picture = WorkedExamplePicture();
    // Opening for writing creates the file with no bytes in it, and the temporary QFile closes it
    // at the end of the statement.
    QFile(Path("empty.png")).open(QIODevice::WriteOnly);
    QFile text(Path("readme.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("это не изображение\n");
    text.close();
    QFile whole(picture);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QFile cut(Path("cut.png"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // The closing chunk of a PNG takes 12 bytes, so cutting 30 also removes 18 bytes of what
    // stands before it, while the signature at the start still marks the file as a PNG.
    cut.write(whole.readAll().chopped(30));
    cut.close();

    struct Case {
        QStringList arguments;
        QString says;
    };
    // The numeric limits are tried one step outside: 193 for the width, 201 for the height, 256
    // and -1 for the threshold. Each case needs a piece of the message that names its own cause,
    // so a refusal for some other reason does not pass.
    const std::vector<Case> cases = {
        {{"script", picture, "--width", "193"}, "--width"},
        {{"script", picture, "--height", "201"}, "--height"},
        {{"script", picture, "--threshold", "256"}, "--threshold"},
        {{"script", picture, "--threshold", "-1"}, "--threshold"},
        {{"script", picture, "--model", "C"}, "--model"},
        {{"script", picture, "--placement", "4"}, "--placement"},
        {{"script", picture, "--speed", "9600"}, "неизвестный параметр --speed"},
        {{"script"}, "не указан файл изображения"},
        {{"script", Path("missing.png")}, "не найден"},
        {{"script", Path("empty.png")}, "пуст"},
        {{"script", Path("readme.png")}, "не является изображением"},
        {{"script", Path("cut.png")}, "повреждено или обрезано"},
        {{"preview", picture}, "--output"},
        {{"preview", picture, "--output", Path("logo.gif")}, ".png, .bmp или .pbm"},
        {{"preview", picture, "--output", Path("no/folder/logo.png")}, "logo.png"},
        {{"preview", Path("cut.png"), "--output", Path("logo.png")}, "повреждено или обрезано"},
        {{"preview", picture, "--model", "A", "--output", Path("logo.png")}, "неизвестный параметр --model"},
        {{"script", picture, "--fit", "--height", "50"}, "--fit и --height несовместимы"},
        {{"script", picture, "--dither=1"}, "--dither должно быть одним из: none, fs, atkinson, ordered"},
        {{"script", picture, "--dither=floyd"}, "--dither должно быть одним из"},
        {{"script", picture, "--center=1"}, "--center не принимает значения"},
        {{"script", picture, "--rotate", "45"}, "--rotate должно быть одним из: 0, 90, 180, 270"},
        {{"script", picture, "--threshold", "automatic"}, "--threshold должно быть целым числом от 0 до 255 или auto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        // Standard output carries the script, so a refused run must leave it empty, or the next
        // program in a pipe would receive part of a list.
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
        // Checked after every case, since a file left by one would otherwise go unnoticed among
        // the later ones.
        EXPECT_FALSE(QFile::exists(Path("logo.png")));
    }
}

// The decoding libraries' own English lines (libpng's, libtiff's) do not reach the user: every line
// on stderr is the program's own, in Russian.
TEST_F(ScriptPreviewTest, DamagedPictureGivesOnlyTheRussianReason)
{
    QImage image(120, 90, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 2, y * 2, (x * y) % 256));
    ASSERT_TRUE(image.save(Path("whole.tif")));
    ASSERT_TRUE(image.save(Path("whole.png")));
    const auto bytesOf = [&](const QString& name) {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    // The file is closed when the lambda returns, so its bytes are on disk before the program is
    // started on it.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return Path(name);
    };
    const QByteArray tiff = bytesOf("whole.tif");
    QByteArray png = bytesOf("whole.png");
    // Forty bytes are exchanged for forty, so the size and the position of everything after them
    // stay as they were.
    png.replace(png.size() / 2, 40, QByteArray(40, 'x'));  // whole in structure, broken in its data

    for (const QString& picture : {write("half.tif", tiff.left(tiff.size() / 2)), write("broken.png", png)}) {
        SCOPED_TRACE(picture.toStdString());
        const CliRun run = RunCli({"script", picture});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains("повреждено или обрезано")) << run.err.toStdString();
        for (const QString& line : run.err.split('\n', Qt::SkipEmptyParts)) {
            // Ё and ё lie outside the ranges А-Я and а-я in Unicode and have to be listed on their
            // own.
            EXPECT_TRUE(line.contains(QRegularExpression("[А-Яа-яЁё]"))) << line.toStdString();
        }
    }
}

// A link planted at the output's name (in /tmp, say) is replaced by the picture; the file it points
// to keeps its contents.
TEST_F(ScriptPreviewTest, PreviewReplacesALinkAtItsOutputNeverItsTarget)
{
    QFile victim(Path("victim.txt"));
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("precious");
    victim.close();
    // The first argument is the file pointed to and the second is the link that is created.
    ASSERT_TRUE(QFile::link(Path("victim.txt"), Path("out.png")));

    const CliRun run = RunCli({"preview", WorkedExamplePicture(), "--output", Path("out.png")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), "precious");
    // Both halves matter: the target is unchanged, and the output name now holds a regular file
    // with the picture instead of the link.
    EXPECT_FALSE(QFileInfo(Path("out.png")).isSymLink());
    EXPECT_EQ(QImage(Path("out.png")).size(), QSize(192, 200));
}

// velior-cli has no window of its own: an SVG with a shop's name in it still gives its logo.
TEST_F(ScriptPreviewTest, SvgWithTextGivesItsLogoWithoutAWindow)
{
    QFile svg(Path("shop.svg"));
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"192\" height=\"200\">"
        "<text x=\"10\" y=\"80\" font-size=\"60\">Shop</text></svg>");
    svg.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");  // as a user's terminal has it
    // Without a display to connect to, the program must still be able to lay out and draw text.
    environment.remove("DISPLAY");
    const CliRun run = RunCli({"preview", Path("shop.svg"), "--output", Path("shop.png")}, environment);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage logo(Path("shop.png"));
    int black = 0;
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x) black += qGray(logo.pixel(x, y)) < 128 ? 1 : 0;
    // The shapes of the letters depend on the fonts installed, so the check is a lower bound, not
    // an exact count; a logo with its text missing would have almost no dark dots.
    EXPECT_GT(black, 200);
}

// The file the user names is opened by its bytes, whatever their encoding.
TEST_F(ScriptPreviewTest, PictureWhoseNameIsNotUtf8Opens)
{
    // In UTF-8 the byte CB opens a two-byte sequence and EE cannot continue it, so this name does
    // not survive a conversion to text and back.
    const QByteArray name = QFile::encodeName(dir.path()) + "/\xCB\xEE\xE3\xEE.png";  // cp1251
    ASSERT_EQ(std::rename(QFile::encodeName(WorkedExamplePicture()).constData(), name.constData()), 0);
    QProcess process;
    // In the shell command below, $0 is the program and $1 the path with octal escapes, which
    // printf turns into the raw bytes: \313 is CB, \356 is EE, \343 is E3. Because of exec the
    // program takes the shell's place, and the exit code read here is its own.
    process.setStandardInputFile(QProcess::nullDevice());
    // Through the shell, which hands the bytes over as they are (Qt would pass them as text).
    process.start("/bin/sh", {"-c", "exec \"$0\" script \"$(printf \"$1\")\"", VELIOR_CLI_PATH,
                              dir.path() + "/\\313\\356\\343\\356.png"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // The leading line break requires a header line before the first row.
    EXPECT_TRUE(process.readAllStandardOutput().contains("\nW136;1;"));
}

// preview --output onto a read-only file keeps it read-only; a FIFO is not replaced by a file.
TEST_F(ScriptPreviewTest, PreviewOutputKeepsAFilesModeAndLeavesWhatIsNoFile)
{
    const QString picture = WorkedExamplePicture();
    QFile(Path("old.png")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::setPermissions(Path("old.png"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    CliRun run = RunCli({"preview", picture, "--output", Path("old.png")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    struct stat status {};
    ASSERT_EQ(stat(QFile::encodeName(Path("old.png")).constData(), &status), 0);
    // The mask removes the file type from st_mode and keeps the permission bits along with setuid,
    // setgid and sticky, so none of those may have been added either.
    EXPECT_EQ(status.st_mode & 07777, 0444u);
    EXPECT_EQ(QImage(Path("old.png")).size(), QSize(192, 200));

    // Nothing reads from this pipe, so a program that simply opened it for writing would block
    // there.
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("pipe.png")).constData(), 0600), 0);
    run = RunCli({"preview", picture, "--output", Path("pipe.png")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("это не обычный файл")) << run.err.toStdString();
    struct stat pipe {};
    ASSERT_EQ(stat(QFile::encodeName(Path("pipe.png")).constData(), &pipe), 0);
    EXPECT_TRUE(S_ISFIFO(pipe.st_mode));
}

// Standard input is taken as a file would be: no more than a picture file may hold.
TEST_F(ScriptPreviewTest, StandardInputIsBoundedAsAFileIs)
{
    QProcess process;
    // This input never ends, so the process can finish only if it stops reading by itself.
    process.setStandardInputFile("/dev/zero");
    process.start(QStringLiteral(VELIOR_CLI_PATH), {"script", "-"});
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_TRUE(process.readAllStandardError().contains("не больше 2 ГБ"));
}

// Bombs and giant files: refused with their reason, each well within a second on an idle machine
// (bench/picture measures the time and the memory).
TEST_F(ScriptPreviewTest, BombsAndGiantFilesAreRefusedWithTheirReason)
{
    for (const velior::test::HostilePicture& hostile : velior::test::HostilePictures()) {
        SCOPED_TRACE(hostile.name);
        const auto file = velior::test::MakeHostilePicture(hostile, QFile::encodeName(dir.path()).toStdString());
        // An empty path means that the picture could not be made, and running the program on it
        // would test nothing.
        ASSERT_FALSE(file.empty());
        // The time includes starting the process, which is part of why the limit below is so much
        // wider than the second named above.
        QElapsedTimer timer;
        timer.start();
        const CliRun run = RunCli({"script", QString::fromStdString(file.string())});
        EXPECT_LT(timer.elapsed(), 10000);  // the stall this guards against took minutes
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(hostile.says))) << run.err.toStdString();
        // Removed before the next one is made, so the giant files do not add up on the disk.
        std::filesystem::remove(file);
    }
}

}  // namespace
