// A whole logo (the header and 200 rows) written with velior-cli at 4800 bit/s into a register at
// line time, as on a cable: every command is answered within the exchange's 500 ms and the write
// ends whole. About 50 s, so it runs alone, in the first leg of ./test.sh only.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

TEST(LineTimeWrite, TwoHundredRowsAt4800AreAnsweredWhole)
{
    FILE* simulator = ::popen(VELIOR_CLI_PATH " simulate --once --line-time --speed 4800 2>/dev/null", "r");
    ASSERT_NE(simulator, nullptr);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, simulator), nullptr);
    const std::string device(line, std::string(line).find('\n'));

    const std::string progress = ::testing::TempDir() + "line_time_write.txt";
    const std::string write = std::string(VELIOR_CLI_PATH) + " write " + VELIOR_SAMPLE_LOGO + " --port " + device +
                              " --speed 4800 --model B --yes >" + progress + " 2>&1";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(write.c_str());
    const auto took = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    std::ifstream file(progress);
    const std::string said((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "velior-cli write, " << took.count() << " s: " << said.substr(said.rfind('\n', said.size() - 2) + 1);
    std::remove(progress.c_str());

    std::string report;
    while (std::fgets(line, sizeof line, simulator) != nullptr) report += line;
    EXPECT_EQ(::pclose(simulator), 0);
    EXPECT_NE(report.find("команд принято 201, отклонено 0, без ответа 0"), std::string::npos)
        << report.substr(report.rfind('\n', report.size() - 2) + 1);
}

}  // namespace
