// velior-cli.exe under Windows against the simulated register on a COM port (the register runs on
// the build machine; with_register.sh names the port in VELIOR_TEST_COM and the register's output
// in VELIOR_REGISTER_LOG): write puts exactly the previewed dots into the register, and send
// delivers every command of a file with a Cyrillic name.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "cli/cli_runner_win32.h"

namespace velior::test {
namespace {

using Dots = std::vector<std::string>;  // one row a string, '#' black and '.' white

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// What the register printed once a write has ended: its logo as text art and the summary line.
struct RegisterReport {
    Dots logo;
    std::string summary;
};

std::optional<RegisterReport> WaitForRegisterReport()
{
    const std::string log = HostPath(Environment("VELIOR_REGISTER_LOG"));
    for (int wait = 0; wait < 100; ++wait) {
        const std::string text = ReadFileBytes(log).value_or("");
        if (text.find("Запись окончена") != std::string::npos) {
            RegisterReport report;
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);) {
                if (line.rfind("Запись окончена", 0) == 0)
                    report.summary = line;
                else if (!line.empty() && line.find_first_not_of("#.") == std::string::npos)
                    report.logo.push_back(line);
            }
            return report;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

// A binary PBM (P4) as rows of text art; nullopt for anything else.
std::optional<Dots> ReadPbm(const std::string& bytes)
{
    std::istringstream in(bytes);
    std::string magic;
    int width = 0, height = 0;
    if (!(in >> magic >> width >> height) || magic != "P4" || width <= 0 || height <= 0) return std::nullopt;
    in.get();  // the one whitespace before the raster
    const int rowBytes = (width + 7) / 8;
    Dots dots;
    for (int y = 0; y < height; ++y) {
        std::string packed(static_cast<std::size_t>(rowBytes), '\0');
        if (!in.read(packed.data(), rowBytes)) return std::nullopt;
        std::string row;
        for (int x = 0; x < width; ++x)
            row += (static_cast<unsigned char>(packed[x / 8]) >> (7 - x % 8)) & 1 ? '#' : '.';
        dots.push_back(row);
    }
    return dots;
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
    std::size_t black = 0;
    for (std::size_t y = 0; y < received->logo.size(); ++y) {
        ASSERT_EQ(received->logo[y], (*shown)[y]) << "row " << y;
        black += static_cast<std::size_t>(std::count(received->logo[y].begin(), received->logo[y].end(), '#'));
    }
    EXPECT_GT(black, 1000u);  // the comparison is not between two white pictures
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

}  // namespace
}  // namespace velior::test
