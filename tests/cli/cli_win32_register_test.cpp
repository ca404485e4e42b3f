// velior-cli.exe under Windows against the simulated register on a COM port (the register runs on
// the build machine; with_register.sh names the port in VELIOR_TEST_COM and the register's output
// in VELIOR_REGISTER_LOG): write puts exactly the previewed dots into the register, and send
// delivers every command of a file with a Cyrillic name.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "cli/cli_runner_win32.h"
#include "support/register_output_win32.h"

namespace velior::test {
namespace {

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

TEST(WriteToRegister, TheRegisterReceivesExactlyThePreviewedDots)
{
    const std::string picture = HostPath(VELIOR_SAMPLE_LOGO);
    ScratchFolder scratch;
    const std::string previewPath = scratch.Path("точки.pbm");
    const CliRun preview = RunCli({"preview", picture, "--output", previewPath});
    ASSERT_EQ(preview.exitCode, 0) << preview.err;
    const std::optional<Dots> shown = ReadPbm(ReadFileBytes(previewPath).value_or(""));
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->size(), 200u);

    const CliRun write = RunCli({"write", picture, "--port", Environment("VELIOR_TEST_COM"), "--model", "B", "--yes"});
    ASSERT_EQ(write.exitCode, 0) << write.err;
    EXPECT_NE(write.err.find("Программирование логотипа завершено успешно."), std::string::npos) << write.err;

    const std::optional<RegisterReport> received = WaitForRegisterReport();
    ASSERT_TRUE(received);
    EXPECT_NE(received->summary.find("заголовок QS-480B"), std::string::npos) << received->summary;
    EXPECT_NE(received->summary.find("пробуждений 1."), std::string::npos) << received->summary;  // model B: once
    ASSERT_EQ(received->logo.size(), 200u);
    EXPECT_TRUE(SameDots(received->logo, *shown));
    EXPECT_GT(BlackDots(received->logo), 1000u);  // the comparison is not between two white pictures
}

TEST(SendToRegister, EveryCommandOfTheFileIsDelivered)
{
    ScratchFolder scratch;
    const CliRun script = RunCli({"script", HostPath(VELIOR_SAMPLE_LOGO), "--height", "5"});
    ASSERT_EQ(script.exitCode, 0) << script.err;
    const std::string commands = scratch.Path("команды логотипа.txt");
    ASSERT_TRUE(WriteFileBytes(commands, script.out));
    const auto count = std::count(script.out.begin(), script.out.end(), '\n');
    ASSERT_EQ(count, 6);  // the header and five rows

    const CliRun send = RunCli({"send", commands, "--port", Environment("VELIOR_TEST_COM"), "--yes"});
    ASSERT_EQ(send.exitCode, 0) << send.err;
    EXPECT_NE(send.err.find("Записано команд: 6 из 6 (100%)"), std::string::npos) << send.err;

    const std::optional<RegisterReport> received = WaitForRegisterReport();
    ASSERT_TRUE(received);
    EXPECT_NE(received->summary.find("строк получено 5 из 5"), std::string::npos) << received->summary;
    EXPECT_NE(received->summary.find("команд принято 6, отклонено 0, без ответа 0; пробуждений 6."), std::string::npos)
        << received->summary;
}

// The register at line time: the bytes cross at the line's speed both ways, as on a cable. Wine
// reports an empty output queue (cbOutQue 0) and sends TransmitCommChar as a plain write, so only
// the line's own count of the wire time keeps its ACK bytes from piling up ahead of the next frame
// at 4800 bit/s (without it 8 of these 25 commands went unanswered). 25 commands take about 7 s.
TEST(LineTimeWrite, EveryCommandIsAnsweredAtTheLinesSpeed)
{
    const CliRun write = RunCli({"write", HostPath(VELIOR_SAMPLE_LOGO), "--port", Environment("VELIOR_TEST_COM"),
                                 "--model", "B", "--height", "24", "--speed", "4800", "--yes"});
    ASSERT_EQ(write.exitCode, 0) << write.err;
    const std::optional<RegisterReport> received = WaitForRegisterReport();
    ASSERT_TRUE(received);
    EXPECT_NE(received->summary.find("команд принято 25, отклонено 0, без ответа 0"), std::string::npos)
        << received->summary;
}

}  // namespace
}  // namespace velior::test
