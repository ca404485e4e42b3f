// velior-cli.exe under Windows against the simulated register on a COM port (the register runs on
// the build machine; with_register.sh names the port in VELIOR_TEST_COM and the register's output
// in VELIOR_REGISTER_LOG): write puts exactly the previewed dots into the register, and send
// delivers every command of a file with a Cyrillic name, and keeps its journal under %LOCALAPPDATA%;
// find prints the line to paste for the register it found on the port.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "cli/cli_runner_win32.h"
#include "cli/json_lines.h"
#include "platform/text_win32.h"
#include "platform/utf8_path.h"
#include "res/version.h"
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

// A write (of a logo two rows high: the header and two rows) told in each language of --lang.
TEST(WriteInEachLanguage, TheWriteIsToldInTheLanguageChosen)
{
    struct Case {
        const char* code;
        const char* progress;
        const char* succeeded;
    };
    const std::vector<Case> cases = {
        {"ru", "Записано команд: 3 из 3 (100%)", "Программирование логотипа завершено успешно."},
        {"uk", "Записано команд: 3 з 3 (100%)", "Програмування логотипа завершено успішно."},
        {"en", "Commands written: 3 of 3 (100%)", "Logo programming completed successfully."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const CliRun write = RunCli({"write", HostPath(VELIOR_SAMPLE_LOGO), "--port", Environment("VELIOR_TEST_COM"),
                                     "--height", "2", "--yes", "--lang", c.code});
        ASSERT_EQ(write.exitCode, 0) << write.err;
        EXPECT_NE(write.err.find(c.progress), std::string::npos) << write.err;
        EXPECT_NE(write.err.find(c.succeeded), std::string::npos) << write.err;
        const std::optional<RegisterReport> received = WaitForRegisterReport();
        ASSERT_TRUE(received);
        EXPECT_NE(received->summary.find("строк получено 2 из 2"), std::string::npos) << received->summary;
    }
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

// As the management script of a shop chain runs it: stdout is JSON Lines, the counts as they come,
// then the result with the line and the device the COM name stands for.
TEST(JsonWrite, ProgressThenTheResultOfTheWrite)
{
    const std::string port = Environment("VELIOR_TEST_COM");
    const CliRun write = RunCli({"write", HostPath(VELIOR_SAMPLE_LOGO), "--port", port, "--model", "B", "--height",
                                 "4", "--speed", "9600", "--yes", "--json"});
    ASSERT_EQ(write.exitCode, 0) << write.err;
    JsonLines lines;
    ASSERT_NO_FATAL_FAILURE(ReadJsonLines(write.out, write.exitCode, lines));
    EXPECT_EQ(lines.result.at("outcome"), "succeeded");
    EXPECT_EQ(lines.result.at("port"), port);
    EXPECT_TRUE(lines.result.at("device").is_string());
    EXPECT_EQ(lines.result.at("speed"), 9600);
    EXPECT_EQ(lines.result.at("answered"), 5);
    EXPECT_EQ(lines.result.at("total"), 5);
    EXPECT_EQ(lines.result.at("message"), "Программирование логотипа завершено успешно.");
    ASSERT_GE(lines.progress.size(), 2u);
    EXPECT_EQ(lines.progress.front().at("answered"), 0);
    EXPECT_EQ(lines.progress.back().at("answered"), 5);
    EXPECT_NE(write.err.find("Программирование логотипа завершено успешно."), std::string::npos) << write.err;
    ASSERT_TRUE(WaitForRegisterReport());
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

// The register answers 01 at 19200 bit/s only: found by the fourth probe, 01 at each speed from 4800.
TEST(FindOnRegister, PrintsTheLineToPaste)
{
    const std::string port = Environment("VELIOR_TEST_COM");
    const CliRun find = RunCli({"find", "--port", port});
    ASSERT_EQ(find.exitCode, 0) << find.err;
    EXPECT_EQ(find.out, "--port " + port + " --speed 19200 --ecr 01\n");
    EXPECT_NE(find.err.find("ЭККА № 01 найден: " + port + ", 19200 бит/с."), std::string::npos) << find.err;
}

// The journal folder is %LOCALAPPDATA%\Velior\journal: pointed at a folder of the test's own (with
// a Cyrillic name), a write leaves there its journal and its history line.
TEST(JournalOfWrite, TheWriteLeavesItsJournalUnderLocalAppData)
{
    ScratchFolder scratch;
    const std::string localAppData = scratch.Path("данные программ");
    ASSERT_TRUE(SetEnvironmentVariableW(L"LOCALAPPDATA", WideFromUtf8(localAppData).c_str()));
    const std::string commands = scratch.Path("commands.txt");
    ASSERT_TRUE(WriteFileBytes(commands, "W5;1;1;3;;;;;;;\nW136;1;255;240;\nW136;2;170;160;\nW136;3;0;0;\n"));

    const CliRun send =
        RunCli({"send", commands, "--port", Environment("VELIOR_TEST_COM"), "--wake-once", "--yes"});
    ASSERT_EQ(send.exitCode, 0) << send.err;
    ASSERT_TRUE(WaitForRegisterReport());

    const std::filesystem::path folder = PathFromUtf8(localAppData + "\\Velior\\journal");
    std::vector<std::filesystem::path> journals;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".txt") journals.push_back(entry.path());
    ASSERT_FALSE(error) << error.message();
    ASSERT_EQ(journals.size(), 1u);
    const std::u8string name = journals[0].u8string();
    const std::optional<std::string> journal = ReadFileBytes(std::string(name.begin(), name.end()));
    ASSERT_TRUE(journal);
    const auto count = [&](const std::string& part) {
        std::size_t found = 0;
        for (std::size_t at = journal->find(part); at != std::string::npos; at = journal->find(part, at + 1)) ++found;
        return found;
    };
    EXPECT_EQ(count("пробуждение: LINK_REPLY"), 1u) << *journal;
    EXPECT_EQ(count("команда: LINK_REPLY"), 4u) << *journal;
    EXPECT_EQ(count("конец записи: LINK_END_SENT"), 1u) << *journal;
    EXPECT_NE(journal->find("итог: succeeded\r\n"), std::string::npos) << *journal;
    // As Notepad shows it: UTF-8 by its byte-order mark, every line ended by CRLF.
    EXPECT_EQ(journal->rfind("\xEF\xBB\xBF", 0), 0u);
    for (std::size_t at = journal->find('\n'); at != std::string::npos; at = journal->find('\n', at + 1))
        ASSERT_EQ((*journal)[at - 1], '\r') << journal->substr(0, at);

    const std::optional<std::string> history = ReadFileBytes(localAppData + "\\Velior\\journal\\history.csv");
    ASSERT_TRUE(history);
    EXPECT_EQ(history->rfind("\xEF\xBB\xBF", 0), 0u);
    EXPECT_EQ(std::count(history->begin(), history->end(), '\n'), 2) << *history;  // the header and this write
    EXPECT_NE(history->find(";commands.txt;4;"), std::string::npos) << *history;
    EXPECT_NE(history->find(";succeeded;4;4;" + std::string(kVersion) + "\r\n"), std::string::npos) << *history;
}

}  // namespace
}  // namespace velior::test
