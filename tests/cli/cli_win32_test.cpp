// velior-cli.exe on Windows, without a register: Russian texts come out as UTF-8 (LF line ends,
// as on Linux), bad usage exits with 2, Cyrillic paths work for pictures in and dots out, a picture
// comes through standard input, and simulate, which needs pseudo-terminals, is refused.

#include <gtest/gtest.h>
#include <windows.h>

#include "cli/cli_runner_win32.h"
#include "platform/text_win32.h"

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

}  // namespace
}  // namespace velior::test
