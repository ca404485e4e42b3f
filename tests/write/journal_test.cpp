// The journal of real writes and searches over a pseudo-terminal against the simulated register,
// in the real journal folder (XDG_STATE_HOME pointed at a temporary folder): the exchanges it lists
// are the frames that went out, history.csv parses back, a journal that cannot be written leaves
// the write as it was and says so, links at the names are replaced. Rotation: journal_folder_test.

#include "write/journal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/system_error_text.h"
#include "sim/simulated_register.h"
#include "support/state_home.h"
#include "support/temp_folder.h"
#include "write/journal_format.h"
#include "write/register_search.h"
#include "write/sha256.h"
#include "write/write_session.h"

namespace velior {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr auto kLimit = 20s;  // far beyond any write or search here
const std::vector<std::string> kRows{"W136;1;255;240;", "W136;2;170;160;", "W136;3;0;0;"};

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// RFC 4180 read back: quoted fields with doubled quotes, commas and line breaks inside; CRLF ends
// a record. Anything else (a bare LF at the end of a record, a stray quote) fails the test.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text)
{
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '"') {
            for (++i; i < text.size(); ++i) {
                if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else if (text[i] == '"') {
                    break;
                } else {
                    field += text[i];
                }
            }
            ++i;  // the closing quote
        }
        while (i < text.size() && text[i] != ',' && text[i] != '\r') {
            EXPECT_NE(text[i], '"') << "a quote inside a bare field";
            EXPECT_NE(text[i], '\n') << "a record ended by LF alone";
            field += text[i++];
        }
        record.push_back(std::move(field));
        field.clear();
        if (i < text.size() && text[i] == ',') {
            ++i;
        } else if (i < text.size()) {
            EXPECT_EQ(text.substr(i, 2), "\r\n");
            i += 2;
            records.push_back(std::move(record));
            record.clear();
        }
    }
    EXPECT_TRUE(record.empty()) << "the last record lacks its CRLF";
    return records;
}

// The bytes the journal says went out, one entry per exchange, as hex.
std::vector<std::string> SentLines(const std::string& journal)
{
    std::vector<std::string> sent;
    std::istringstream lines(journal);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("  > ", 0) == 0) sent.push_back(line.substr(4, line.find("  |") - 4));
    return sent;
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The ACK bytes the journal's exchanges say went out, all together.
std::size_t AckTotal(const std::string& journal)
{
    const std::string label = "ACK отправлено: ";
    std::size_t total = 0;
    for (std::size_t at = journal.find(label); at != std::string::npos; at = journal.find(label, at + 1))
        total += std::stoul(journal.substr(at + label.size()));
    return total;
}

class JournalTest : public ::testing::Test {
protected:
    void StartRegister(sim::FaultOptions faults = {})
    {
        simulated = std::make_unique<sim::SimulatedRegister>(sim::SimulatorOptions{"01", faults, {}});
        ASSERT_TRUE(simulated->Start()) << simulated->StartError().message();
    }

    std::optional<SessionOutcome> Write(const std::string& port, JournalChoice journal = {})
    {
        WakeUpFlag wakeUpFlag;
        WriteSession session({&Clock::Steady(), &wakeUpFlag, kAnswerTimeout});
        WriteRequest request{{kRows, WakeUp::EVERY_COMMAND, EcrModel::QS480A, LogoPlacement::AFTER_HEADER},
                             {port, kLineSpeeds[0], {}},
                             std::move(journal)};
        if (std::optional<SessionOutcome> failed = session.Start(request)) return failed;
        const auto until = std::chrono::steady_clock::now() + kLimit;
        while (std::chrono::steady_clock::now() < until) {
            session.WaitForNews(0, 10ms);
            if (std::optional<SessionOutcome> ended = session.TakeNews().outcome) return ended;
        }
        return std::nullopt;
    }

    std::filesystem::path Folder() const { return home.Path() / "velior" / "journal"; }

    test::TempFolder home{"journal-home"};
    std::unique_ptr<sim::SimulatedRegister> simulated;
};

TEST_F(JournalTest, WriteJournalListsTheFramesSentAndHistoryParsesBack)
{
    StartRegister();
    // A port name with a comma and quotes: the history line must quote it to keep its fields.
    const std::filesystem::path port = home.PathOf("line,\"1\"");
    std::filesystem::create_symlink(simulated->DevicePath(), port);
    std::optional<SessionOutcome> ended;
    {
        test::StateHome state(home.Path());
        ended = Write(port.string());
    }
    ASSERT_TRUE(ended.has_value());
    ASSERT_EQ(ended->outcome, WriteOutcome::SUCCEEDED) << ended->text;
    ASSERT_TRUE(ended->journal.file.has_value()) << ended->journal.missing.value_or("");
    EXPECT_EQ(std::filesystem::path(*ended->journal.file).parent_path(), Folder());
    EXPECT_TRUE(IsJournalFileName(std::filesystem::path(*ended->journal.file).filename().string()));
    // A success's message does not name the journal.
    EXPECT_THAT(DialogMessage(*ended), ::testing::Not(HasSubstr("Журнал")));
    ASSERT_TRUE(simulated->WaitForWrites(1, 2000ms));

    const std::string journal = ReadFile(*ended->journal.file);
    std::vector<std::string> expected;
    for (const std::string& row : kRows) {
        expected.push_back(HexText(BuildWakeUp('0', '1')));
        expected.push_back(HexText(BuildCommandFrame(row)));
    }
    expected.push_back(HexText({kDC3, kDC3, kDC3}));
    EXPECT_EQ(SentLines(journal), expected);
    EXPECT_EQ(Count(journal, ": LINK_REPLY, "), 2 * kRows.size());
    EXPECT_EQ(Count(journal, "конец записи: LINK_END_SENT"), 1u);
    // Each exchange gives the ACK bytes that went out, as many as the register heard; the end
    // sequence waits for none.
    EXPECT_EQ(Count(journal, "ACK отправлено: "), 2 * kRows.size());
    EXPECT_EQ(AckTotal(journal), static_cast<std::size_t>(simulated->Snapshot().hostAcks));
    EXPECT_THAT(journal, HasSubstr("Модель: QS-480A\n"));
    EXPECT_THAT(journal, HasSubstr("Размещение: 2\n"));
    EXPECT_THAT(journal, HasSubstr("SHA-256 списка команд: " + Sha256Hex(CommandListText(kRows)) + "\n"));
    EXPECT_THAT(journal, HasSubstr("итог: succeeded\n" + ended->text + "\n"));

    const auto records = ParseCsv(ReadFile(Folder() / kHistoryFileName));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].size(), 10u);
    ASSERT_EQ(records[1].size(), 10u);
    EXPECT_EQ(records[1][1], port.string());
    EXPECT_EQ((std::vector<std::string>(records[1].begin() + 2, records[1].end())),
              (std::vector<std::string>{"4800", "01", "QS-480A", "3", Sha256Hex(CommandListText(kRows)), "succeeded",
                                        "3", "3"}));
}

TEST_F(JournalTest, FailedWriteNamesItsJournalAndAnUnwritableOneChangesNothingButTheLine)
{
    StartRegister({.noAnswer = 2});
    // The state folder's parent is a regular file: no folder can be made there, root or not.
    const std::filesystem::path blocked = home.PathOf("file");
    std::ofstream(blocked) << "x";

    std::optional<SessionOutcome> written;
    std::optional<SessionOutcome> unwritten;
    {
        test::StateHome state(home.Path());
        written = Write(simulated->DevicePath());
    }
    StartRegister({.noAnswer = 2});  // a register of the same fault for the second write
    {
        test::StateHome state(blocked / "state");
        unwritten = Write(simulated->DevicePath());
    }
    ASSERT_TRUE(written && unwritten);
    ASSERT_EQ(written->outcome, WriteOutcome::UNANSWERED) << written->text;
    ASSERT_TRUE(written->journal.file.has_value());
    EXPECT_THAT(DialogMessage(*written), ::testing::EndsWith("\nЖурнал обмена: " + *written->journal.file));
    EXPECT_EQ(Count(ReadFile(*written->journal.file), "команда: LINK_TIMEOUT"), 1u);

    EXPECT_EQ(unwritten->outcome, written->outcome);
    EXPECT_EQ(unwritten->answered, written->answered);
    EXPECT_EQ(unwritten->total, written->total);
    EXPECT_EQ(unwritten->text, written->text);
    EXPECT_FALSE(unwritten->journal.file.has_value());
    ASSERT_TRUE(unwritten->journal.missing.has_value());
    EXPECT_THAT(DialogMessage(*unwritten),
                ::testing::EndsWith("\nЖурнал обмена не записан: не удалось создать папку «" +
                                    (blocked / "state" / "velior" / "journal").string() + "»: " +
                                    SystemErrorText(std::make_error_code(std::errc::not_a_directory))));
    // The register got the second write to its end, as it got the first.
    ASSERT_TRUE(simulated->WaitForWrites(1, 2000ms));
}

// The technician's record of what was written where: a line history.csv cannot take is said, even
// after a success, and changes nothing else.
TEST_F(JournalTest, HistoryThatCannotTakeTheLineIsSaidAfterASuccess)
{
    StartRegister();
    const std::filesystem::path history = Folder() / kHistoryFileName;
    std::filesystem::create_directories(history);  // a folder where the file should be
    std::optional<SessionOutcome> ended;
    {
        test::StateHome state(home.Path());
        ended = Write(simulated->DevicePath());
    }
    ASSERT_TRUE(ended.has_value());
    ASSERT_EQ(ended->outcome, WriteOutcome::SUCCEEDED) << ended->text;
    ASSERT_TRUE(ended->journal.file.has_value());
    EXPECT_THAT(ReadFile(*ended->journal.file), HasSubstr("итог: succeeded\n"));
    ASSERT_TRUE(ended->journal.historyMissing.has_value());
    EXPECT_EQ(DialogMessage(*ended), ended->text + "\nЗапись не добавлена в историю: не удалось дописать файл «" +
                                         history.string() + "»: " +
                                         SystemErrorText(std::make_error_code(std::errc::is_a_directory)));
}

TEST_F(JournalTest, WriteThatCannotOpenItsPortKeepsAJournalAndAHistoryLine)
{
    const std::string missing = home.Utf8("no-such-device");
    std::optional<SessionOutcome> ended;
    {
        test::StateHome state(home.Path());
        ended = Write(missing, {JournalChoice::Where::STATE_FOLDER, {}});
    }
    ASSERT_TRUE(ended && ended->journal.file);
    EXPECT_EQ(ended->outcome, WriteOutcome::NOT_OPENED);
    const std::string journal = ReadFile(*ended->journal.file);
    EXPECT_THAT(journal, HasSubstr("Порт: " + missing + " ("));
    EXPECT_THAT(journal, HasSubstr("итог: not_opened\n" + ended->text));
    EXPECT_EQ(SentLines(journal).size(), 0u);
    const auto records = ParseCsv(ReadFile(Folder() / kHistoryFileName));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1][7], "not_opened");
}

TEST_F(JournalTest, LinksAtTheNamesAreReplacedNeverFollowed)
{
    struct Case {
        const char* name;
        std::filesystem::path link;
        JournalChoice choice;
        std::optional<std::vector<std::string>> history;
    };
    const std::vector<Case> cases = {
        {"--journal FILE", home.PathOf("mine.txt"), {JournalChoice::Where::FILE, home.Utf8("mine.txt")}, std::nullopt},
        {"history.csv", Folder() / kHistoryFileName, {}, std::vector<std::string>{"COM1"}},
    };
    std::filesystem::create_directories(Folder());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path victim = home.PathOf(std::string("victim of ") + c.name);
        std::ofstream(victim) << "keep";
        std::filesystem::create_symlink(victim, c.link);
        {
            test::StateHome state(home.Path());
            CJournal journal(c.choice, "журнал", "", Clock::Steady());
            EXPECT_TRUE(journal.Finish("X", "", c.history).file.has_value());
        }
        EXPECT_EQ(ReadFile(victim), "keep");
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(c.link)));
        EXPECT_NE(ReadFile(c.link), "");
    }
}

TEST_F(JournalTest, SearchThatFindsNobodyNamesItsJournal)
{
    StartRegister({.silent = true});
    SearchRequest request;
    request.ports = {simulated->DevicePath()};
    request.speeds = {kLineSpeeds[0]};
    request.numbers = {EcrNumber()};
    std::optional<SearchOutcome> ended;
    {
        test::StateHome state(home.Path());
        RegisterSearch search;
        search.Start(request);
        const auto until = std::chrono::steady_clock::now() + kLimit;
        while (!ended && std::chrono::steady_clock::now() < until) {
            search.WaitForNews(0, 10ms);
            ended = search.TakeNews().outcome;
        }
    }
    ASSERT_TRUE(ended && ended->journal.file);
    EXPECT_EQ(ended->end, SearchEnd::NOT_FOUND);
    EXPECT_EQ(SearchMessage(*ended), ended->text + "\nЖурнал обмена: " + *ended->journal.file);
    const std::string journal = ReadFile(*ended->journal.file);
    EXPECT_THAT(journal, HasSubstr("журнал поиска ЭККА\n"));
    EXPECT_EQ(SentLines(journal), std::vector<std::string>{HexText(BuildWakeUp('0', '1'))});
    EXPECT_EQ(Count(journal, "пробуждение: LINK_TIMEOUT"), 1u);
    EXPECT_THAT(journal, HasSubstr("итог: not_found\n"));
    // A search adds no history line.
    EXPECT_FALSE(std::filesystem::exists(Folder() / kHistoryFileName));
}

}  // namespace
}  // namespace velior
