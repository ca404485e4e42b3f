// The private temporary file: what is appended can be read back by its path, and nothing is left
// behind once the object goes (on Linux, nothing has a name in the folder at any time).

#include "platform/temporary_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace velior {
namespace {

std::filesystem::path FromUtf8(const std::string& path)
{
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

std::optional<std::string> ReadAll(const std::string& path)
{
    std::ifstream in(FromUtf8(path), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(TemporaryFile, HoldsTheBytesForReadersByPathAndLeavesNothingBehind)
{
    std::string bytes;
    for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>(i * 7));  // NUL, CR and LF among them

    std::string path;
    {
        TemporaryFile file;
        ASSERT_FALSE(file.Error()) << file.Error().message();
        ASSERT_TRUE(file.Append(std::string_view(bytes).substr(0, 1000)));
        ASSERT_TRUE(file.Append(std::string_view(bytes).substr(1000)));
        ASSERT_TRUE(file.Finish());
        path = file.Path();
        EXPECT_EQ(ReadAll(path), bytes);
        EXPECT_EQ(ReadAll(path), bytes);  // read twice, as a reader that probes the format first does
    }
    EXPECT_FALSE(std::filesystem::exists(FromUtf8(path)));
}

#if defined(__linux__)
// A process killed while it decodes leaves nothing in the temporary folder: the file never has a
// name there, and it is made in $TMPDIR.
TEST(TemporaryFile, HasNoNameInTheTemporaryFolder)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velior-temporary-file-test-" + std::to_string(getpid()));
    std::filesystem::create_directory(folder);
    const char* previous = std::getenv("TMPDIR");
    const std::string kept = previous != nullptr ? previous : "";
    setenv("TMPDIR", folder.c_str(), 1);
    {
        TemporaryFile file;
        ASSERT_FALSE(file.Error()) << file.Error().message();
        ASSERT_TRUE(file.Append("picture") && file.Finish());
        EXPECT_EQ(ReadAll(file.Path()), "picture");
        EXPECT_TRUE(std::filesystem::is_empty(folder));
    }
    if (previous != nullptr)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");
    std::filesystem::remove_all(folder);
}
#endif

}  // namespace
}  // namespace velior
