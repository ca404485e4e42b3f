// velior-cli.exe on Windows, without a register: Russian texts come out as UTF-8 (LF line ends,
// as on Linux), bad usage exits with 2, Cyrillic and drive-rooted paths work for pictures in and
// dots out, a picture comes through standard input, simulate, which needs pseudo-terminals, is
// refused, `ports` and the help name only Windows' ports, and the version record is velior.exe's.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string_view>

#include "cli/cli_runner_win32.h"
#include "cli/json_lines.h"
#include "platform/text_win32.h"
#include "res/version.h"

namespace velior::test {
namespace {

bool IsUtf8(const std::string& text)
{
    return text.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                               static_cast<int>(text.size()), nullptr, 0) > 0;
}

TEST(CliWin32, RussianTextsComeOutAsUtf8WithTheExitCodesOfLinux)
{
    const std::string sample = HostPath(VELIOR_SAMPLE_LOGO);
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int exitCode;
        bool onStandardError;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"help", {"--help"}, 0, false, "Программирование логотипа ЭККА QS-480A и QS-480B"},
        {"help of a command", {"send", "--help"}, 0, false, "Отправляет в ЭККА каждую непустую строку"},
        {"no command", {}, 2, true, "Использование: velior-cli COMMAND"},
        {"unknown command", {"erase"}, 2, true, "неизвестная команда «erase»"},
        {"no port", {"send", "commands.txt"}, 2, true, "не указан обязательный параметр --port"},
        {"value out of range", {"script", sample, "--width", "500"}, 2, true, "от 0 до 192, а не «500»"},
        {"simulate", {"simulate"}, 2, true, "только в Linux"},
        {"simulate with options", {"simulate", "--once", "--ecr", "07"}, 2, true, "только в Linux"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        const std::string& text = c.onStandardError ? run.err : run.out;
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        EXPECT_TRUE(IsUtf8(run.out) && IsUtf8(run.err));
        EXPECT_EQ(text.find('\r'), std::string::npos);
    }
}

// A file that is no picture is refused in the language of --lang (the prefix's display language,
// Russian, is the default that the other tests see).
TEST(CliWin32, ARefusedPictureIsToldInEachLanguage)
{
    ScratchFolder scratch;
    const std::string notAPicture = scratch.Path("логотип.png");
    ASSERT_TRUE(WriteFileBytes(notAPicture, "these are words, not a picture\n"));
    struct Case {
        const char* code;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"ru", "файл «" + notAPicture + "» не является изображением известного формата"},
        {"uk", "файл «" + notAPicture + "» не є зображенням відомого формату"},
        {"en", "file \"" + notAPicture + "\" is not a picture in a known format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const CliRun refused = RunCli({"preview", notAPicture, "--output", scratch.Path("a.pbm"), "--lang", c.code});
        EXPECT_EQ(refused.exitCode, 2) << refused.err;
        EXPECT_NE(refused.err.find(c.refusal), std::string::npos) << refused.err;
    }
}

// The shop's name and address in DejaVu Sans, found by its family once the file is in the system's
// font folder (as installing it puts it there), give the dots the Linux build gives from the same
// file (tests/data/text, compared there too); fonts lists it.
TEST(CliWin32, TextLogoGivesTheDotsOfLinuxFromTheSameFontFile)
{
    wchar_t windows[MAX_PATH] = {};
    ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    const std::filesystem::path installed = std::filesystem::path(windows) / L"Fonts" / L"DejaVuSans.ttf";
    std::filesystem::create_directories(installed.parent_path());
    std::filesystem::copy_file(std::filesystem::path(HostPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")),
                               installed, std::filesystem::copy_options::overwrite_existing);
    ScratchFolder scratch;
    const std::string output = scratch.Path("a.pbm");
    const CliRun run = RunCli({"preview", "--text", "Магазин «Ромашка»", "--text", "вул. Івана Франка, 5", "--font",
                               "DejaVu Sans", "--output", output});
    const CliRun fonts = RunCli({"fonts"});
    std::filesystem::remove(installed);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dots = ReadFileBytes(output);
    const auto recorded = ReadFileBytes(VELIOR_TEST_DATA "/text/shop-dejavu-sans.pbm");
    ASSERT_TRUE(dots && recorded);
    EXPECT_TRUE(*dots == *recorded);
    EXPECT_NE(fonts.out.find("DejaVu Sans\tBook\t"), std::string::npos) << fonts.out;
}

// --json: standard output holds JSON Lines only, UTF-8 with the Russian texts, whatever the end;
// the help goes to standard error.
TEST(CliWin32, JsonResultLinesCarryTheRussianTextsAndTheExitCode)
{
    ScratchFolder scratch;
    const std::string missing = scratch.Path("нет такого.png");
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int exitCode;
        const char* outcome;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"picture", {"script", HostPath(VELIOR_SAMPLE_LOGO), "--height", "3", "--json"}, 0, "succeeded", ""},
        {"missing picture", {"script", missing, "--json"}, 2, "bad_input", "файл «" + missing + "» не найден"},
        {"unknown option", {"find", "--json", "--бис"}, 2, "bad_usage", "неизвестный параметр --бис"},
        {"help", {"write", "--help", "--json"}, 0, "help", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        JsonLines lines;
        ASSERT_NO_FATAL_FAILURE(ReadJsonLines(run.out, run.exitCode, lines));
        EXPECT_EQ(lines.result.at("outcome"), c.outcome);
        EXPECT_EQ(lines.result.at("message"), c.message);
        EXPECT_TRUE(IsUtf8(run.err));
        // The texts for people, the help among them, stay on stderr.
        if (c.exitCode != 0 || lines.result.at("outcome") == "help") {
            EXPECT_FALSE(run.err.empty());
        }
    }
}

// The picture is read from a Cyrillic folder and name, and the dots are written into one; the
// command list is the same as from the picture's own path.
TEST(CliWin32, CyrillicPathsForPicturesAndDots)
{
    ScratchFolder scratch;
    const std::string folder = scratch.Path("Логотипы магазина");
    ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(folder).c_str(), nullptr));
    const std::string picture = folder + "\\логотип.png";
    const auto bytes = ReadFileBytes(HostPath(VELIOR_SAMPLE_LOGO));
    ASSERT_TRUE(bytes && WriteFileBytes(picture, *bytes));

    const CliRun original = RunCli({"script", HostPath(VELIOR_SAMPLE_LOGO), "--model", "B"});
    const CliRun copied = RunCli({"script", picture, "--model", "B"});
    ASSERT_EQ(copied.exitCode, 0) << copied.err;
    EXPECT_EQ(copied.out, original.out);
    EXPECT_GT(copied.out.size(), 1000u);

    const std::string dots = folder + "\\точки.pbm";
    const CliRun preview = RunCli({"preview", picture, "--output", dots});
    ASSERT_EQ(preview.exitCode, 0) << preview.err;
    const auto written = ReadFileBytes(dots);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->rfind("P4", 0), 0u);

    const CliRun missing = RunCli({"script", folder + "\\нет такого.png"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("нет такого.png"), std::string::npos) << missing.err;
}

// A picture on standard input comes through byte for byte (no text-mode line ends, no end at ^Z),
// through the temporary copy the readers need.
TEST(CliWin32, PictureFromStandardInput)
{
    const std::string picture = HostPath(VELIOR_SAMPLE_LOGO);
    const CliRun byPath = RunCli({"script", picture, "--dither"});
    const CliRun byInput = RunCli({"script", "-", "--dither"}, picture);
    ASSERT_EQ(byInput.exitCode, 0) << byInput.err;
    EXPECT_EQ(byInput.out, byPath.out);
    EXPECT_GT(byInput.out.size(), 1000u);
}

// "/logos/a.png" is a path rooted at the current drive (Z: under Wine, where Z:\ is /), never an
// option written the Windows way.
TEST(CliWin32, WordBeginningWithSlashIsTheDriveRootedPathItIs)
{
    const std::string rooted = VELIOR_SAMPLE_LOGO;
    ASSERT_EQ(rooted.front(), '/');
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    ASSERT_EQ(std::wstring_view(current).substr(0, 2), L"Z:") << "the current drive must be Z: for this path";

    const CliRun byHostPath = RunCli({"script", HostPath(VELIOR_SAMPLE_LOGO)});
    const CliRun byRootedPath = RunCli({"script", rooted});
    ASSERT_EQ(byRootedPath.exitCode, 0) << byRootedPath.err;
    EXPECT_EQ(byRootedPath.out, byHostPath.out);
    EXPECT_GT(byRootedPath.out.size(), 1000u);
}

// Windows lists its ports itself: only those, and no word of Linux's VELIOR_COMn. The test run's
// prefix has COM1 to VELIOR_WINE_COM_PORTS and nothing else.
TEST(CliWin32, PortsListsOnlyThePortsWindowsHasAndTheHelpOnlyWhatWorksHere)
{
    const CliRun ports = RunCli({"ports"});
    ASSERT_EQ(ports.exitCode, 0) << ports.err;
    int lines = 0;
    for (char c : ports.out) lines += c == '\n' ? 1 : 0;
    EXPECT_GE(lines, 1) << ports.out;
    EXPECT_LE(lines, VELIOR_WINE_COM_PORTS) << ports.out;
    EXPECT_EQ(ports.out.rfind("COM1 ", 0), 0u) << ports.out;
    EXPECT_EQ(ports.out.find("COM" + std::to_string(VELIOR_WINE_COM_PORTS + 1) + " "), std::string::npos) << ports.out;
    for (const char* command : {"ports", "send", "write"}) {
        SCOPED_TRACE(command);
        const CliRun help = RunCli({command, "--help"});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_EQ(help.out.find("VELIOR_COM"), std::string::npos) << help.out;
    }
}

TEST(CliWin32, VersionRecordIsTheOneOfVeliorExe)
{
    const std::wstring path = WideFromUtf8(HostPath(VELIOR_CLI_PATH));
    DWORD ignored = 0;
    std::vector<char> record(GetFileVersionInfoSizeW(path.c_str(), &ignored));
    ASSERT_FALSE(record.empty());
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(record.size()), record.data()));
    const auto value = [&](const wchar_t* name) {
        wchar_t* text = nullptr;
        UINT length = 0;
        const std::wstring key = std::wstring(L"\\StringFileInfo\\042204b0\\") + name;
        if (!VerQueryValueW(record.data(), key.c_str(), reinterpret_cast<void**>(&text), &length)) return std::string();
        return Utf8FromWide(text);
    };
    EXPECT_EQ(value(L"FileVersion"), kVersion);
    EXPECT_EQ(value(L"ProductVersion"), kVersion);
    EXPECT_EQ(value(L"FileDescription"), "Утилита программирования логотипа для ЭККА QS-480A");
    EXPECT_EQ(value(L"OriginalFilename"), "velior-cli.exe");
}

}  // namespace
}  // namespace velior::test
