// RecordFile on Windows (under Wine in CI): only disk files take records, so a pipe or a device at
// the name is refused at once; the header goes only into an empty file; two
// records files on one history take turns without mixing their lines; an older file set aside never
// replaces another.

#include "platform/record_file.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/utf8_path.h"
#include "support/temp_folder.h"

namespace velior {
namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(RecordFileWin32Test, PipesAndDevicesAreRefused)
{
    const std::wstring pipeName = L"\\\\.\\pipe\\velior-records-" + std::to_wstring(GetCurrentProcessId());
    const std::string pipePath = "\\\\.\\pipe\\velior-records-" + std::to_string(GetCurrentProcessId());
    struct Case {
        const char* name;
        std::string path;
        RecordFile::Mode mode;
    };
    const std::vector<Case> cases = {
        {"pipe to replace", pipePath, RecordFile::Mode::REPLACE},
        {"pipe to append to", pipePath, RecordFile::Mode::APPEND},
        {"NUL to replace", "NUL", RecordFile::Mode::REPLACE},
        {"NUL to append to", "NUL", RecordFile::Mode::APPEND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A pipe of its own for each case, waiting for a client.
        const HANDLE pipe = CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_NOWAIT, 1,
                                             4096, 4096, 0, nullptr);
        ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
        RecordFile file;
        std::error_code error;
        EXPECT_FALSE(file.Open(c.path, c.mode, error));
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(error, std::errc::not_supported) << error.message();
        CloseHandle(pipe);
    }
}

TEST(RecordFileWin32Test, HeaderOnlyIntoAnEmptyFileAndTwoWritersNeverMix)
{
    test::TempFolder folder("записи");
    const std::string path = folder.Utf8("history.csv");
    RecordFile first;
    RecordFile second;
    std::error_code error;
    ASSERT_TRUE(first.Open(path, RecordFile::Mode::APPEND, error)) << error.message();
    ASSERT_TRUE(second.Open(path, RecordFile::Mode::APPEND, error)) << error.message();
    EXPECT_TRUE(first.Created());
    EXPECT_FALSE(second.Created());
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(first.Write("one\r\n", error, "H\r\n")) << error.message();
        ASSERT_TRUE(second.Write("two\r\n", error, "H\r\n")) << error.message();
    }
    std::string start;
    ASSERT_TRUE(second.ReadStart(3, start, error)) << error.message();
    EXPECT_EQ(start, "H\r\n");
    first.Close();
    second.Close();
    EXPECT_EQ(ReadFile(PathFromUtf8(path)), "H\r\none\r\ntwo\r\none\r\ntwo\r\none\r\ntwo\r\n");
}

TEST(RecordFileWin32Test, RenameNeverReplacesWhatStandsAtTheNewName)
{
    test::TempFolder folder("записи");
    std::ofstream(folder.PathOf("old.csv"), std::ios::binary) << "old";
    std::ofstream(folder.PathOf("taken.csv"), std::ios::binary) << "taken";
    std::error_code error;
    EXPECT_FALSE(RenameWithoutReplacing(folder.Utf8("old.csv"), folder.Utf8("taken.csv"), error));
    EXPECT_EQ(error, std::errc::file_exists) << error.message();
    EXPECT_EQ(ReadFile(folder.PathOf("taken.csv")), "taken");
    EXPECT_TRUE(RenameWithoutReplacing(folder.Utf8("old.csv"), folder.Utf8("free.csv"), error)) << error.message();
    EXPECT_EQ(ReadFile(folder.PathOf("free.csv")), "old");
}

}  // namespace
}  // namespace velior
