// velior-cli's defaults from the machine's Velior.conf ($XDG_CONFIG_DIRS pointed at a temporary
// folder), against the simulated register: the options left out come from there, an option given
// wins, and what the window remembered for its user is never read.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "cli/cli_runner.h"
#include "sim/simulated_register.h"

namespace velior::test {
namespace {

void WriteFile(const QString& path, const QByteArray& text)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

TEST(MachineDefaultsTest, OptionsLeftOutComeFromTheMachinesFile)
{
    QTemporaryDir dir;
    QImage picture(24, 3, QImage::Format_RGB32);
    picture.fill(Qt::black);
    ASSERT_TRUE(picture.save(dir.filePath("logo.png")));

    // A register at 9600 that answers to 02 only: reached only with the machine's speed and number.
    sim::SimulatorOptions options;
    options.ecrNumbers = {*EcrNumber::Parse("02")};
    options.speed = 9600;
    sim::SimulatedRegister simulator(options);
    ASSERT_TRUE(simulator.Start());

    const QString journals = dir.filePath("journals");
    WriteFile(dir.filePath("xdg/Velior/Velior.conf"), "[General]\nPort=COM1\nSpeed=9600\nEcrNumber=2\nModel=B\n"
                                                     "Placement=3\nJournalFolder=" + journals.toUtf8() + "\n");
    // The window's choices for this user, which velior-cli leaves alone.
    WriteFile(dir.filePath("home/Velior/Velior.conf"), "[General]\nSpeed=4800\nEcrNumber=1\nModel=A\n");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_DIRS", dir.filePath("xdg"));
    environment.insert("XDG_CONFIG_HOME", dir.filePath("home"));
    environment.insert("VELIOR_COM1", QString::fromStdString(simulator.DevicePath()));
    const QStringList common{"write", dir.filePath("logo.png"), "--width", "24", "--height", "3", "--yes"};

    const CliRun run = RunCli(common, environment);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_TRUE(simulator.WaitForWrites(1, kRegisterRecordLimit));
    EXPECT_EQ(simulator.Snapshot().last->logo.layout, sim::HeaderLayout::ModelB);
    EXPECT_EQ(simulator.Snapshot().last->logo.placement, 3);
    EXPECT_TRUE(QFile::exists(journals + "/history.csv"));

    // An option given wins over the machine's value.
    const CliRun placed = RunCli(common + QStringList{"--placement", "1", "--model", "A"}, environment);
    ASSERT_EQ(placed.exitCode, 0) << placed.err.toStdString();
    ASSERT_TRUE(simulator.WaitForWrites(2, kRegisterRecordLimit));
    EXPECT_EQ(simulator.Snapshot().last->logo.placement, 1);
    EXPECT_EQ(simulator.Snapshot().last->logo.layout, sim::HeaderLayout::ModelA);

    // Without the machine's file the port is to be given again, as before.
    environment.insert("XDG_CONFIG_DIRS", dir.filePath("none"));
    const CliRun bare = RunCli(common, environment);
    EXPECT_EQ(bare.exitCode, 2);
    EXPECT_TRUE(bare.err.contains("--port")) << bare.err.toStdString();
}

}  // namespace
}  // namespace velior::test
