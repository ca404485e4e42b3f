// velior-cli write --if-changed against the simulated register, as a rollout run every day meets
// it: the register is COM1 (VELIOR_COM1 pointed at the register of the day), its history the
// journal folder's history.csv.

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <memory>

#include "cli/cli_runner.h"
#include "cli/json_lines.h"
#include "sim/simulated_register.h"

namespace velior::test {
namespace {

class IfChangedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QImage picture(40, 4, QImage::Format_RGB32);
        picture.fill(Qt::white);
        for (int x = 0; x < picture.width(); x += 3) picture.setPixel(x, x % 4, qRgb(0, 0, 0));
        ASSERT_TRUE(picture.save(PicturePath()));
    }

    QString PicturePath() const { return dir.filePath("logo.png"); }

    // A register answering 01 and 02 on COM1 from now on.
    void StartRegister(sim::FaultOptions faults = {})
    {
        sim::SimulatorOptions options;
        options.ecrNumbers = {*EcrNumber::Parse("01"), *EcrNumber::Parse("02")};
        options.faults = faults;
        simulator = std::make_unique<sim::SimulatedRegister>(options);
        ASSERT_TRUE(simulator->Start());
    }

    // One rollout run: the logo of the given height to number ecr on COM1, with --if-changed.
    JsonLines Write(int height, const char* ecr, int exitCode, const QStringList& more = {"--if-changed"})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_STATE_HOME", dir.filePath("state"));
        environment.insert("VELIOR_COM1", QString::fromStdString(simulator->DevicePath()));
        const CliRun run = RunCli(QStringList{"write", PicturePath(), "--port", "COM1", "--ecr", ecr, "--model", "B",
                                              "--width", "40", "--height", QString::number(height), "--yes", "--json"} +
                                      more,
                                  environment);
        lastErr = run.err;
        JsonLines read;
        ReadJsonLines(run.out.toStdString(), exitCode, read);
        EXPECT_EQ(run.exitCode, exitCode) << run.err.toStdString();
        return read;
    }

    int WritesEnded() const { return simulator->Snapshot().writesEnded; }
    int HostOpens() const { return simulator->Snapshot().hostOpens; }

    QTemporaryDir dir;
    std::unique_ptr<sim::SimulatedRegister> simulator;
    QString lastErr;
};

TEST_F(IfChangedTest, WritesOnlyWhatTheRegisterDoesNotHoldYet)
{
    StartRegister();
    EXPECT_EQ(Write(4, "01", 0).result.at("outcome"), "succeeded");
    ASSERT_TRUE(simulator->WaitForWrites(1, kRegisterRecordLimit));

    // The same list again: nothing is sent, the port is not even opened.
    const int opens = HostOpens();
    const JsonLines again = Write(4, "01", 0);
    EXPECT_EQ(again.result.at("outcome"), "unchanged");
    EXPECT_TRUE(again.progress.empty());
    EXPECT_EQ(again.result.at("port"), "COM1");
    EXPECT_EQ(again.result.at("ecr"), "01");
    const std::string message = again.result.at("message");
    EXPECT_TRUE(lastErr.contains("ЭККА уже хранит этот логотип")) << lastErr.toStdString();
    EXPECT_TRUE(lastErr.contains(QString::fromStdString(message))) << lastErr.toStdString();
    EXPECT_EQ(HostOpens(), opens);

    // Another list goes in, then counts as held in its turn.
    EXPECT_EQ(Write(3, "01", 0).result.at("outcome"), "succeeded");
    ASSERT_TRUE(simulator->WaitForWrites(2, kRegisterRecordLimit));
    EXPECT_EQ(simulator->Snapshot().last->logo.Height(), 3);
    EXPECT_EQ(Write(3, "01", 0).result.at("outcome"), "unchanged");

    // Another number on the same line is another register: it has not had this list.
    EXPECT_EQ(Write(3, "02", 0).result.at("outcome"), "succeeded");
    ASSERT_TRUE(simulator->WaitForWrites(3, kRegisterRecordLimit));
    EXPECT_EQ(Write(3, "02", 0).result.at("outcome"), "unchanged");
    EXPECT_EQ(WritesEnded(), 3);
}

TEST_F(IfChangedTest, AWriteThatFailedAfterASuccessIsWrittenAgain)
{
    StartRegister();
    EXPECT_EQ(Write(4, "01", 0).result.at("outcome"), "succeeded");
    ASSERT_TRUE(simulator->WaitForWrites(1, kRegisterRecordLimit));

    // The next day the same list meets a register that refuses a command: part of a logo is left.
    StartRegister({.nakOn = 2});
    EXPECT_EQ(Write(4, "01", 1, {}).result.at("outcome"), "incomplete");

    StartRegister();
    EXPECT_EQ(Write(4, "01", 0).result.at("outcome"), "succeeded");
    ASSERT_TRUE(simulator->WaitForWrites(1, kRegisterRecordLimit));
    EXPECT_EQ(simulator->Snapshot().last->logo.Height(), 4);
}

TEST_F(IfChangedTest, APortThatCouldNotBeOpenedLeavesTheRegisterAsItWas)
{
    StartRegister();
    EXPECT_EQ(Write(4, "01", 0).result.at("outcome"), "succeeded");
    ASSERT_TRUE(simulator->WaitForWrites(1, kRegisterRecordLimit));
    // A run while COM1 led nowhere: it wrote a history line but sent nothing.
    const std::string device = simulator->DevicePath();
    simulator.reset();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_STATE_HOME", dir.filePath("state"));
    environment.insert("VELIOR_COM1", QString::fromStdString(device));
    EXPECT_EQ(RunCli({"write", PicturePath(), "--port", "COM1", "--model", "B", "--width", "40", "--height", "3",
                      "--yes"},
                     environment)
                  .exitCode,
              3);
    StartRegister();
    EXPECT_EQ(Write(4, "01", 0).result.at("outcome"), "unchanged");
}

TEST_F(IfChangedTest, WithoutTheHistoryLineItIsRefused)
{
    StartRegister();
    for (const QStringList& journal : {QStringList{"--no-journal"}, QStringList{"--journal", dir.filePath("j.txt")}}) {
        SCOPED_TRACE(journal.join(' ').toStdString());
        EXPECT_EQ(Write(4, "01", 2, QStringList{"--if-changed"} + journal).result.at("outcome"), "bad_usage");
        EXPECT_TRUE(lastErr.contains("--if-changed")) << lastErr.toStdString();
    }
    EXPECT_EQ(HostOpens(), 0);
}

}  // namespace
}  // namespace velior::test
