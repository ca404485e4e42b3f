// RecordFile on Linux with real files: only regular files take records, and whatever else stands at
// the name (a FIFO nobody reads, a FIFO someone reads, a device) is refused at once, in every mode;
// a record the disk does not take whole is taken back (the file size limit cuts a write part way,
// as a full disk does); the header goes only into an empty file; an older file set aside never
// replaces another.

#include "platform/record_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <future>
#include <sstream>

#include "support/temp_folder.h"

namespace velior {
namespace {

using namespace std::chrono_literals;

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(RecordFileTest, OnlyRegularFilesAreOpenedAndNothingElseHoldsTheOpenUp)
{
    test::TempFolder folder("record-kinds");
    const std::filesystem::path fifo = folder.PathOf("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path readFifo = folder.PathOf("read fifo");
    ASSERT_EQ(mkfifo(readFifo.c_str(), 0600), 0);
    // A FIFO with a reader would take an open for writing at once; it is refused all the same.
    const int reader = open(readFifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    struct Case {
        const char* name;
        std::filesystem::path path;
        RecordFile::Mode mode;
    };
    const std::vector<Case> cases = {
        {"FIFO to replace", fifo, RecordFile::Mode::REPLACE},
        {"FIFO to append to", fifo, RecordFile::Mode::APPEND},
        {"FIFO with a reader, to replace", readFifo, RecordFile::Mode::REPLACE},
        {"FIFO with a reader, to append to", readFifo, RecordFile::Mode::APPEND},
        {"device to replace", "/dev/null", RecordFile::Mode::REPLACE},
        {"device to append to", "/dev/zero", RecordFile::Mode::APPEND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened on a thread of its own: an open that waits for a reader fails the test, not the run.
        auto opened = std::async(std::launch::async, [&] {
            RecordFile file;
            std::error_code error;
            const bool open = file.Open(c.path.string(), c.mode, error);
            return std::make_pair(open, error);
        });
        if (opened.wait_for(5s) != std::future_status::ready) {
            close(open(c.path.c_str(), O_RDONLY | O_NONBLOCK));  // lets the open go on, and the test end
            FAIL() << "the open waited";
        }
        const auto [open, error] = opened.get();
        EXPECT_FALSE(open);
        EXPECT_EQ(error, std::errc::not_supported) << error.message();
    }
    close(reader);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    RecordFile file;
    std::error_code error;
    ASSERT_TRUE(file.Open(folder.Utf8("regular"), RecordFile::Mode::APPEND, error)) << error.message();
    EXPECT_TRUE(file.Write("line\r\n", error)) << error.message();
}

// The file size limit makes the kernel take part of a write and refuse the rest, as a full disk
// does at its last free block; the full disk itself: journal_test.
TEST(RecordFileTest, RecordTheFileCannotTakeWholeIsTakenBack)
{
    test::TempFolder folder("record-cut");
    const std::filesystem::path path = folder.PathOf("history.csv");
    const std::string before = "header\r\nfirst line\r\n";
    WriteFile(path, before);

    RecordFile file;
    std::error_code error;
    ASSERT_TRUE(file.Open(path.string(), RecordFile::Mode::APPEND, error)) << error.message();
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);  // a refused write then fails with EFBIG
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = before.size() + 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = file.Write("a line longer than the ten bytes left\r\n", error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(error, std::errc::file_too_large) << error.message();
    EXPECT_EQ(ReadFile(path), before);
    // The next record lands after the last whole line.
    EXPECT_TRUE(file.Write("next\r\n", error)) << error.message();
    EXPECT_EQ(ReadFile(path), before + "next\r\n");
}

TEST(RecordFileTest, HeaderGoesOnlyIntoAnEmptyFile)
{
    test::TempFolder folder("record-header");
    struct Case {
        const char* name;
        std::optional<std::string> before;  // none: no file at the name
        std::string after;
    };
    const std::vector<Case> cases = {
        {"no file", std::nullopt, "H\r\nline\r\n"},
        {"an empty file", "", "H\r\nline\r\n"},
        {"a file with lines", "H\r\nold\r\n", "H\r\nold\r\nline\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = folder.PathOf(c.name);
        if (c.before) WriteFile(path, *c.before);
        RecordFile file;
        std::error_code error;
        ASSERT_TRUE(file.Open(path.string(), RecordFile::Mode::APPEND, error)) << error.message();
        EXPECT_EQ(file.Created(), !c.before.has_value());
        std::string start;
        ASSERT_TRUE(file.ReadStart(3, start, error));
        EXPECT_EQ(start, c.before.value_or("").substr(0, 3));
        ASSERT_TRUE(file.Write("line\r\n", error, "H\r\n")) << error.message();
        file.Close();
        EXPECT_EQ(ReadFile(path), c.after);
    }
}

TEST(RecordFileTest, RenameNeverReplacesWhatStandsAtTheNewName)
{
    test::TempFolder folder("record-rename");
    WriteFile(folder.PathOf("old.csv"), "old");
    WriteFile(folder.PathOf("taken.csv"), "taken");
    std::error_code error;
    EXPECT_FALSE(RenameWithoutReplacing(folder.Utf8("old.csv"), folder.Utf8("taken.csv"), error));
    EXPECT_EQ(error, std::errc::file_exists);
    EXPECT_EQ(ReadFile(folder.PathOf("taken.csv")), "taken");
    EXPECT_TRUE(RenameWithoutReplacing(folder.Utf8("old.csv"), folder.Utf8("free.csv"), error)) << error.message();
    EXPECT_EQ(ReadFile(folder.PathOf("free.csv")), "old");
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf("old.csv")));
}

}  // namespace
}  // namespace velior
