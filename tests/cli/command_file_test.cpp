// send's command file: the line ends, the bounds and what is refused, read from memory.

#include "cli/command_file.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/options.h"

namespace velior::cli {
namespace {

std::string Repeated(const std::string& line, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += line;
    return out;
}

// The byte limit applies to the command without its line end: kMaxCommandBytes characters pass
// before LF, CR LF or a final CR, and one more W is refused. Empty lines are not commands, so the
// first text has five lines and gives three.
TEST(CommandFile, BoundsAreTheSameForEveryLineEnd)
{
    const std::string longest(kMaxCommandBytes, 'W');
    struct Case {
        const char* name;
        std::string text;
        std::size_t commands;  // 0: refused
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"LF, CR LF and empty lines", "W5;1;1;2;\r\nW136;1;255;\n\n\r\nW136;2;170;", 3},
        {"the longest command ended by LF", longest + "\n", 1},
        {"the longest command ended by CR LF", longest + "\r\n", 1},
        {"the longest command at the end of the file after a CR", longest + "\r", 1},
        {"one byte longer, LF", longest + "W\n", 0},
        {"one byte longer, CR LF", longest + "W\r\n", 0},
        {"a CR inside a command", "W5;\r1;\n", 0},
        {"the most commands, CR LF", Repeated("W136;1;0;\r\n", kMaxCommands), kMaxCommands},
        {"one command more, LF", Repeated("W136;1;0;\n", kMaxCommands + 1), 0},
        {"one command more, CR LF", Repeated("W136;1;0;\r\n", kMaxCommands + 1), 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.text);
        // Zero marks a refusal, which must come as UsageError; any other exception fails the case.
        if (c.commands == 0) {
            EXPECT_THROW(ReadCommands(in, "file"), UsageError);
        } else {
            const std::vector<std::string> commands = ReadCommands(in, "file");
            ASSERT_EQ(commands.size(), c.commands);
            // The count alone would still match if a CR stayed at the end of a command, so the
            // text is checked too.
            for (const std::string& command : commands) EXPECT_EQ(command.find('\r'), std::string::npos);
        }
    }
}

TEST(CommandFile, MessageNamesTheLine)
{
    // The first line is valid, so the message must count lines from 1 and name the second, which
    // is one byte over the limit.
    std::istringstream in("W5;\n" + std::string(kMaxCommandBytes + 1, 'W') + "\r\n");
    try {
        ReadCommands(in, "logo.txt");
        FAIL() << "a line too long was accepted";
    } catch (const UsageError& error) {
        EXPECT_STREQ(error.what(), "logo.txt, строка 2: длиннее 1024 байт, такой команды не бывает");
    }
}

}  // namespace
}  // namespace velior::cli
