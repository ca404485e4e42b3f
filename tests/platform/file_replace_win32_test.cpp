// Whole-file replacement on Windows, in a folder with a Cyrillic name: what stands at the name is
// replaced, a link's target keeps its contents, and nothing is left behind.

#include <windows.h>
// windows.h names its own ReplaceFile function by this macro; ours is meant here.
#undef ReplaceFile

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/file_replace.h"
#include "platform/utf8_path.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The tests hand velior::ReplaceFile a UTF-8 path and check the result through std::filesystem,
// which gets wide paths from PathOf or PathFromUtf8. The fixture's folder exists before SetUp puts
// victim.txt in it, and each test compares the complete listing, so an extra file fails it.
// Contents reads in binary, because text mode would turn CR LF into LF and hide a changed byte.
std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FileReplaceWin32Test : public ::testing::Test {
protected:
    void SetUp() override { std::ofstream(folder.PathOf("victim.txt"), std::ios::binary) << "precious"; }

    // The names in the folder, sorted, as UTF-8.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.Path())) {
            // On Windows string() converts to a narrow code page that may lack Cyrillic;
            // u8string() does not, but its char8_t units must be copied into a plain string.
            const std::u8string name = entry.path().filename().u8string();
            names.emplace_back(name.begin(), name.end());
        }
        // Strings compare by unsigned byte, so ASCII names come before Cyrillic ones: victim.txt,
        // then логотип.png.
        std::sort(names.begin(), names.end());
        return names;
    }

    velior::test::TempFolder folder{"velior-замена"};
};

TEST_F(FileReplaceWin32Test, ReplacesWhatStandsAtTheName)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> prepare;
    };
    // The old text has 28 bytes and the new one 11, so overwriting in place without truncation
    // would leave a 17-byte tail for Contents to show.
    const std::vector<Case> cases = {
        {"nothing", [](const fs::path&) {}},
        {"a file", [](const fs::path& at) { std::ofstream(at, std::ios::binary) << "old, and longer than the new"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string at = folder.Utf8("логотип.png");
        c.prepare(velior::PathFromUtf8(at));
        std::error_code error;
        ASSERT_TRUE(velior::ReplaceFile(at, "new picture", error)) << error.message();
        EXPECT_EQ(Contents(velior::PathFromUtf8(at)), "new picture");
        EXPECT_EQ(Contents(folder.PathOf("victim.txt")), "precious");
        EXPECT_EQ(Names(), (std::vector<std::string>{"victim.txt", "логотип.png"}));
        fs::remove(velior::PathFromUtf8(at));
    }
}

TEST_F(FileReplaceWin32Test, ALinkAtTheNameIsReplacedNotFollowed)
{
    const fs::path at = folder.PathOf("out.pbm");
    // The link's name comes first and its target second, the reverse of fs::create_symlink. The
    // flag lets an unelevated process make the link where developer mode is on; elsewhere the call
    // can fail and the test is skipped.
    if (!CreateSymbolicLinkW(at.c_str(), folder.PathOf("victim.txt").c_str(),
                             SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
        GTEST_SKIP() << "this system lets no program make a symbolic link (error " << GetLastError() << ")";
    }
    std::error_code error;
    ASSERT_TRUE(velior::ReplaceFile(folder.Utf8("out.pbm"), "P4\n1 1\n\x80", error)) << error.message();
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(at)));
    // The line feeds and the byte 0x80 must come back unchanged; a text-mode write would have put
    // a CR before each LF.
    EXPECT_EQ(Contents(at), "P4\n1 1\n\x80");
    EXPECT_EQ(Contents(folder.PathOf("victim.txt")), "precious");
    EXPECT_EQ(Names(), (std::vector<std::string>{"out.pbm", "victim.txt"}));
}

TEST_F(FileReplaceWin32Test, FailureSaysWhyAndLeavesNothing)
{
    fs::create_directory(folder.PathOf("папка"));
    struct Case {
        const char* name;
        std::string at;
        std::errc error;
    };
    const std::vector<Case> cases = {
        {"no such folder", folder.Utf8("нет/out.png"), std::errc::no_such_file_or_directory},
        {"a folder at the name", folder.Utf8("папка"), std::errc::is_a_directory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code error;
        EXPECT_FALSE(velior::ReplaceFile(c.at, "bytes", error));
        // The match is by equivalence, so a Win32 code passes if it maps to the expected
        // condition. Access denied maps to permission_denied and would fail the folder case.
        EXPECT_EQ(error, c.error) << error.message();
        EXPECT_EQ(Names(), (std::vector<std::string>{"victim.txt", "папка"}));
        // The listing covers only the top level, so the folder is checked separately for a file
        // left inside it.
        EXPECT_TRUE(fs::is_empty(folder.PathOf("папка")));
    }
}

}  // namespace
