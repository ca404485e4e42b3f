// Whole-file replacement in a temporary folder: what stands at the name is replaced, never
// followed, and nothing is left behind.

#include "platform/file_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Each test calls velior::ReplaceFile on a path and then judges the outcome from the file system
// itself: contents, sorted folder listing and status without following links. The fixture gives
// each test a fresh folder holding victim.txt, and comparing the whole listing is what exposes a
// stray temporary file. The umask belongs to the process, not the test, so TearDown resets it
// after the tests that change it. Contents yields an empty string when a file cannot be opened, so
// it cannot tell a missing file from an empty one.
std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FileReplaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's in place, so it needs this writable string;
        // dir is set only once the folder exists.
        std::string pattern = (fs::temp_directory_path() / "velior-replace-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        std::ofstream(dir / "victim.txt") << "precious";
    }
    void TearDown() override
    {
        // A fixed 022, not the mask the process started with, so later tests in the process run
        // under 022.
        umask(kDefaultUmask);
        fs::remove_all(dir);
    }

    // The names in the folder, sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static constexpr mode_t kDefaultUmask = 022;
    fs::path dir;
};

// Whatever stands at the name becomes the new file; a link's target keeps its contents.
TEST_F(FileReplaceTest, ReplacesWhatStandsAtTheNameAndFollowsNoLink)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> prepare;
    };
    // The link to nowhere is its own case because a check that follows links reports that name as
    // free although it is taken.
    const std::vector<Case> cases = {
        {"nothing", [](const fs::path&) {}},
        {"a file", [](const fs::path& at) { std::ofstream(at) << "old"; }},
        {"a link to another file", [&](const fs::path& at) { fs::create_symlink(dir / "victim.txt", at); }},
        {"a link to nowhere", [&](const fs::path& at) { fs::create_symlink(dir / "none", at); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path at = dir / "out.png";
        c.prepare(at);
        std::error_code error;
        ASSERT_TRUE(velior::ReplaceFile(at.string(), "new picture", error)) << error.message();
        // Contents alone would read through a surviving link, so the name's own type is checked
        // without following it.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(at)));
        EXPECT_EQ(Contents(at), "new picture");
        EXPECT_EQ(Contents(dir / "victim.txt"), "precious");
        EXPECT_EQ(Names(), (std::vector<std::string>{"out.png", "victim.txt"}));
        fs::remove(at);
    }
}

// Readable by all, writable by its owner, less what the umask takes: never 0666.
TEST_F(FileReplaceTest, NewFileModeIs0644LessTheUmask)
{
    // Expected modes are 0644, 0644 and 0600. Only mask 0 tells 0644 from 0666, since 022 and 077
    // cut both to the same result.
    for (const mode_t mask : {mode_t{022}, mode_t{0}, mode_t{077}}) {
        SCOPED_TRACE(mask);
        umask(mask);
        const fs::path at = dir / "out.pbm";
        std::error_code error;
        ASSERT_TRUE(velior::ReplaceFile(at.string(), "P4\n1 1\n\x80", error));
        struct stat status {};
        ASSERT_EQ(lstat(at.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0644 & ~mask);
        // A replaced file keeps its mode, so without this the 077 pass would find 0644 instead of
        // 0600.
        fs::remove(at);
    }
}

// A file replaced keeps its permissions, a read-only one included, whatever the umask.
TEST_F(FileReplaceTest, ReplacedFileKeepsItsMode)
{
    // Under this mask plain creation gives at most 0700, so 0640 and 0755 survive only if the mode
    // is set explicitly.
    umask(077);
    for (const mode_t mode : {mode_t{0444}, mode_t{0640}, mode_t{0755}}) {
        SCOPED_TRACE(mode);
        const fs::path at = dir / "out.png";
        std::ofstream(at) << "old";
        ASSERT_EQ(chmod(at.c_str(), mode), 0);
        std::error_code error;
        ASSERT_TRUE(velior::ReplaceFile(at.string(), "new picture", error)) << error.message();
        struct stat status {};
        ASSERT_EQ(lstat(at.c_str(), &status), 0);
        // The wider mask also takes in the setuid, setgid and sticky bits.
        EXPECT_EQ(status.st_mode & 07777, mode);
        EXPECT_EQ(Contents(at), "new picture");
        fs::remove(at);
    }
}

TEST_F(FileReplaceTest, FailureSaysWhyAndLeavesNothing)
{
    fs::create_directory(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    struct Case {
        const char* name;
        fs::path at;
        std::errc error;
    };
    const std::vector<Case> cases = {
        {"no such folder", dir / "none" / "out.png", std::errc::no_such_file_or_directory},
        {"a folder at the name", dir / "folder", std::errc::is_a_directory},
        // Replacing it would cut off whoever reads the FIFO or uses the device.
        {"a FIFO at the name", dir / "pipe", std::errc::not_supported},
        {"a device at the name", "/dev/null", std::errc::not_supported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code error;
        EXPECT_FALSE(velior::ReplaceFile(c.at.string(), "bytes", error));
        // Comparing with std::errc goes by equivalence, so a system errno code matches its
        // portable condition.
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "pipe", "victim.txt"}));
        // Names does not descend into folders, so a file dropped inside this one would show only
        // here.
        EXPECT_TRUE(fs::is_empty(dir / "folder"));
    }
}

}  // namespace
