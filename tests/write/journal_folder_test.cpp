// The journal folder on both platforms (XDG_STATE_HOME or LOCALAPPDATA pointed at a temporary
// folder): rotation keeps the newest 50 and removes only files of our own names, two journals of
// the same second get a file each, and a folder that cannot be made leaves the journal missing with
// its reason.

#include "write/journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/state_folder.h"
#include "platform/utf8_path.h"
#include "support/state_home.h"
#include "support/temp_folder.h"
#include "write/journal_format.h"

namespace velior {
namespace {

std::string NameOf(const std::string& path)
{
    const std::u8string name = PathFromUtf8(path).filename().u8string();
    return {name.begin(), name.end()};
}

TEST(JournalFolderTest, RotationKeepsTheNewestFiftyAndOnlyRemovesOurOwnNames)
{
    test::TempFolder home("journal-rotation");
    test::StateHome state(home.Path());
    const std::filesystem::path folder = PathFromUtf8(JournalFolder().value());
    std::filesystem::create_directories(folder);
    std::vector<std::string> old;
    for (int i = 0; i < 55; ++i) {
        std::tm local{};
        local.tm_year = 2020 - 1900;
        local.tm_mday = 1 + i / 24;
        local.tm_hour = i % 24;
        old.push_back(JournalFileName(local, 1));
        std::ofstream(folder / old.back()) << "old";
    }
    std::vector<std::string> foreign{"2020-01-01.txt", "history.csv", "notes.txt"};
    for (const std::string& name : foreign) std::ofstream(folder / name) << "keep";

    // Two journals started together: a file each, though they may share a second.
    JournalState first;
    JournalState second;
    {
        CJournal one({}, "журнал", "", Clock::Steady());
        CJournal two({}, "журнал", "", Clock::Steady());
        first = one.Finish("X", "", std::nullopt);
        second = two.Finish("X", "", std::nullopt);
    }
    ASSERT_TRUE(first.file && second.file) << first.missing.value_or("") << second.missing.value_or("");
    EXPECT_NE(*first.file, *second.file);

    std::vector<std::string> ours;
    std::vector<std::string> others;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::u8string name = entry.path().filename().u8string();
        const std::string text(name.begin(), name.end());
        (IsJournalFileName(text) ? ours : others).push_back(text);
    }
    std::sort(ours.begin(), ours.end());
    std::sort(others.begin(), others.end());
    std::vector<std::string> kept(old.begin() + 7, old.end());  // 55 + 2 - 50
    kept.push_back(NameOf(*first.file));
    kept.push_back(NameOf(*second.file));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(ours, kept);
    EXPECT_EQ(others, foreign);
}

TEST(JournalFolderTest, FolderThatCannotBeMadeLeavesTheJournalMissingWithItsReason)
{
    test::TempFolder home("journal-blocked");
    // The folder's base lies under a regular file: nothing can be made there, whatever the rights.
    std::ofstream(home.PathOf("file")) << "x";
    test::StateHome state(home.PathOf("file") / "base");
    CJournal journal({}, "журнал", "", Clock::Steady());
    const JournalState ended = journal.Finish("X", "", std::vector<std::string>{"COM1"});
    EXPECT_FALSE(ended.file.has_value());
    ASSERT_TRUE(ended.missing.has_value());
    EXPECT_EQ(ended.missing->rfind("не удалось создать папку «" + JournalFolder().value() + "»: ", 0), 0u)
        << *ended.missing;
    EXPECT_EQ(JournalLine(ended, true), "Журнал обмена не записан: " + *ended.missing);
}

}  // namespace
}  // namespace velior
