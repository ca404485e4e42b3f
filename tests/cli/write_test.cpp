// velior-cli write against the simulated register: the logo the register assembles is the preview.

#include <gtest/gtest.h>
#include <signal.h>

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "cli/cli_runner.h"
#include "sim/simulated_register.h"

namespace velior::test {
namespace {

// height: of the logo the register receives. withPicture false: the options make the logo alone (a text).
void ExpectRegisterReceivesThePreview(const QStringList& logoOptions, int height, bool withPicture = true)
{
    QTemporaryDir dir;
    // Diagonal bands and a transparent corner: the threshold and the sampling both matter.
    QImage picture(301, 97, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba((x + 2 * y) % 256, (x * 3) % 256, (y * 5) % 256, x < 20 ? 0 : 255));
    const QString picturePath = dir.filePath("picture.png");
    ASSERT_TRUE(picture.save(picturePath));
    const QStringList pictureArgument = withPicture ? QStringList{picturePath} : QStringList{};

    const QString previewPath = dir.filePath("preview.png");
    const CliRun preview = RunCli(QStringList{"preview"} + pictureArgument + QStringList{"--output", previewPath} + logoOptions);
    ASSERT_EQ(preview.exitCode, 0) << preview.err.toStdString();

    sim::SimulatedRegister simulator;
    ASSERT_TRUE(simulator.Start());
    const CliRun write =
        RunCli(QStringList{"write"} + pictureArgument +
               QStringList{"--port", QString::fromStdString(simulator.DevicePath()), "--model", "B", "--placement", "3",
                           "--yes"} +
               logoOptions);
    ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
    ASSERT_TRUE(simulator.WaitForWrites(1, kRegisterRecordLimit));

    const auto received = simulator.Snapshot().last;
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->logo.layout, sim::HeaderLayout::ModelB);
    EXPECT_EQ(received->logo.placement, 3);
    EXPECT_EQ(received->logo.rowTable, kRowTableB);
    EXPECT_EQ(received->wakeUps, 1);  // model B wakes the register once
    ASSERT_EQ(received->logo.Height(), height);

    const QImage shown(previewPath);
    ASSERT_EQ(shown.size(), QSize(192, 200));
    int black = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const bool previewBlack = qGray(shown.pixel(x, y)) < 128;
            const bool registerBlack = y < received->logo.Height() && received->logo.Dot(x, y);
            ASSERT_EQ(previewBlack, registerBlack) << "dot " << x << "," << y;
            black += registerBlack ? 1 : 0;
        }
    }
    EXPECT_GT(black, 100);  // the comparison is not between two white pictures
}

// With every picture option, the register receives what the preview shows.
TEST(WriteTest, RegisterReceivesExactlyThePreviewedDots)
{
    struct Case {
        QStringList logoOptions;
        int height;
    };
    const Case cases[] = {
        {{"--width", "150", "--height", "12", "--threshold", "140"}, 12},
        {{"--width", "60", "--fit", "--dither", "--threshold", "140"}, 19},  // 60 x 97 / 301, rounded
        {{"--width", "60", "--fit", "--dither", "atkinson", "--center", "--threshold", "auto"}, 19},
        {{"--width", "151", "--height", "12", "--dither", "ordered", "--invert"}, 12},
        {{"--width", "90", "--height", "40", "--dither", "none", "--rotate", "90", "--threshold", "auto"}, 40},
        {{"--width", "30", "--fit", "--rotate", "270", "--center", "--dither", "fs"}, 93},  // 30 x 301 / 97
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logoOptions.join(' ').toStdString());
        ExpectRegisterReceivesThePreview(c.logoOptions, c.height);
    }
}

// A text logo, alone and beside the picture, is written as previewed.
TEST(WriteTest, RegisterReceivesTheTextLogoAsPreviewed)
{
    ExpectRegisterReceivesThePreview({"--text", "Магазин «Ромашка»", "--text", "вул. Івана Франка, 5", "--frame", "2"},
                                     48, false);
    // The picture 120 x 39 (120 x 97 / 301), the text's 17 rows under it.
    ExpectRegisterReceivesThePreview({"--width", "120", "--fit", "--fit-text", "--text", "ТОВ «Ромашка»",
                                      "--text-position", "below", "--invert", "--center"},
                                     56);
}

// Ctrl+C or SIGTERM early in a write stop it after the pass under way with the count, never kill
// it: the picture's decoding starts the Qt reader's pooled threads (a grey picture this large is
// converted in parallel), and those must leave the signals to the write.
TEST(WriteTest, InterruptEarlyInTheWriteStopsItWithTheCount)
{
    QTemporaryDir dir;
    QImage picture(1000, 800, QImage::Format_Grayscale8);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x % 256, y % 256, 0));
    const QString picturePath = dir.filePath("grey.png");
    ASSERT_TRUE(picture.save(picturePath));
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        sim::SimulatedRegister simulator;
        ASSERT_TRUE(simulator.Start());
        QProcess process;
        process.setStandardInputFile(QProcess::nullDevice());
        process.setReadChannel(QProcess::StandardError);
        process.start(QStringLiteral(VELIOR_CLI_PATH),
                      {"write", picturePath, "--port", QString::fromStdString(simulator.DevicePath()), "--yes"});
        QByteArray err;
        ASSERT_TRUE(WaitForProgress(process, err, 1, 20000)) << err.toStdString();
        ::kill(static_cast<pid_t>(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(10000));
        err += process.readAllStandardError();

        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 130);
        const QRegularExpressionMatch said =
            QRegularExpression("Запись прервана: записано (\\d+) из (\\d+) команды?\\.").match(QString::fromUtf8(err));
        ASSERT_TRUE(said.hasMatch()) << err.toStdString();
        EXPECT_EQ(said.captured(1).toInt(), simulator.Snapshot().commandsAnswered);
        EXPECT_EQ(simulator.Snapshot().writesEnded, 0);
    }
}

}  // namespace
}  // namespace velior::test
