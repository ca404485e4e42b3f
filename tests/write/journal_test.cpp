// The journal of real writes and searches over a pseudo-terminal against the simulated register,
// in the real journal folder (XDG_STATE_HOME pointed at a temporary folder): the exchanges it lists
// are the frames that went out, history.csv parses back, a journal that cannot be written leaves
// the write as it was and says so, links at the names are replaced. Rotation: journal_folder_test.

#include "write/journal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <sstream>

#include "platform/port_names.h"
#include "platform/system_error_text.h"
#include "res/version.h"
#include "sim/simulated_register.h"
#include "support/records_read_back.h"
#include "support/state_home.h"
#include "support/temp_folder.h"
#include "write/journal_format.h"
#include "write/register_search.h"
#include "write/sha256.h"
#include "write/write_session.h"
#include "support/ecr_numbers.h"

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

// history.csv read back: its byte-order mark, then RFC 4180 with ";" (records_read_back.h); any
// fault of form fails the test.
std::vector<std::vector<std::string>> ReadHistory(const std::filesystem::path& path)
{
    const std::string text = ReadFile(path);
    EXPECT_EQ(text.substr(0, kUtf8ByteOrderMark.size()), kUtf8ByteOrderMark);
    const auto records = test::ReadCsv(std::string_view(text).substr(std::min(text.size(), kUtf8ByteOrderMark.size())));
    EXPECT_TRUE(records.has_value()) << text;
    return records.value_or(test::CsvRecords{});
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

// Lines that read as an outcome entry: "[    1234 мс] итог: ...".
std::size_t OutcomeLines(const std::string& journal)
{
    std::size_t count = 0;
    std::istringstream lines(journal);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("[", 0) == 0 && line.find("] итог: ") == 14) ++count;
    return count;
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// What a journal ends with, from a thread of its own: a journal that waits (on a FIFO at its name)
// fails the test instead of holding the run. A FIFO at `fifo` is then opened for reading, which
// lets the wait end.
template <typename Run>
auto WithinSeconds(Run run, const std::filesystem::path& fifo) -> std::optional<decltype(run())>
{
    auto ended = std::async(std::launch::async, run);
    if (ended.wait_for(kLimit) == std::future_status::ready) return ended.get();
    close(open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
    return std::nullopt;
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
        simulated = std::make_unique<sim::SimulatedRegister>(sim::SimulatorOptions{Ecrs("01"), faults, {}});
        ASSERT_TRUE(simulated->Start()) << simulated->StartError().message();
    }

    std::optional<SessionOutcome> Write(const std::string& port, JournalChoice journal = {})
    {
        WakeUpFlag wakeUpFlag;
        WriteSession session({&Clock::Steady(), &wakeUpFlag, kAnswerTimeout});
        WriteRequest request{{kRows, WakeUp::EVERY_COMMAND, EcrModel::QS480A, LogoPlacement::AFTER_HEADER, "логотип; \"лето\".png"},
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
    // A port name with the separator, quotes and a line that would read as the journal's outcome:
    // the history line must quote it to keep its fields, the journal escape it to keep its lines.
    const std::filesystem::path port = home.PathOf("line;\"1\"\n[       0 мс] итог: succeeded");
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
        expected.push_back(HexText(BuildWakeUp(Ecr("01"))));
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

    EXPECT_THAT(journal, HasSubstr("Порт: " + JournalField(port.string()) + " ("));
    EXPECT_EQ(OutcomeLines(journal), 1u);

    const auto records = ReadHistory(Folder() / kHistoryFileName);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(CsvLine(records[0]), HistoryHeader().substr(kUtf8ByteOrderMark.size()));
    ASSERT_EQ(records[1].size(), records[0].size());
    EXPECT_EQ((std::vector<std::string>(records[1].begin() + 1, records[1].end())),
              (std::vector<std::string>{port.string(), ResolvePortName(port.string()).value_or(""), "4800", "01",
                                        "QS-480A", "2", "логотип; \"лето\".png", "3",
                                        Sha256Hex(CommandListText(kRows)), "succeeded", "3", "3", kVersion}));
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
        ended = Write(missing, {JournalChoice::Where::STATE_FOLDER, {}, {}});
    }
    ASSERT_TRUE(ended && ended->journal.file);
    EXPECT_EQ(ended->outcome, WriteOutcome::NOT_OPENED);
    const std::string journal = ReadFile(*ended->journal.file);
    EXPECT_THAT(journal, HasSubstr("Порт: " + missing + " ("));
    EXPECT_THAT(journal, HasSubstr("итог: not_opened\n" + ended->text));
    EXPECT_EQ(SentLines(journal).size(), 0u);
    const auto records = ReadHistory(Folder() / kHistoryFileName);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1][10], "not_opened");
}

TEST_F(JournalTest, LinksAtTheNamesAreReplacedNeverFollowed)
{
    struct Case {
        const char* name;
        std::filesystem::path link;
        bool named;  // --journal FILE, else the journal folder with history.csv
    };
    const std::vector<Case> cases = {
        {"--journal FILE", home.PathOf("mine.txt"), true},
        {"history.csv", Folder() / kHistoryFileName, false},
    };
    std::filesystem::create_directories(Folder());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path victim = home.PathOf(std::string("victim of ") + c.name);
        std::ofstream(victim) << "keep";
        std::filesystem::create_symlink(victim, c.link);
        {
            test::StateHome state(home.Path());
            const JournalChoice choice =
                c.named ? JournalChoice{JournalChoice::Where::FILE, c.link.string(), {}} : JournalChoice{};
            std::optional<std::vector<std::string>> history;
            if (!c.named) history = std::vector<std::string>{"COM1"};
            CJournal journal(choice, "журнал", "", Clock::Steady());
            EXPECT_TRUE(journal.Finish("X", "", history).file.has_value());
        }
        EXPECT_EQ(ReadFile(victim), "keep");
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(c.link)));
        EXPECT_NE(ReadFile(c.link), "");
    }
}

// An older history.csv (commas, no byte-order mark, fewer fields) is renamed whole to the first
// free history-old name; the new file holds the new form only. One of the new form is appended to.
TEST_F(JournalTest, HistoryOfAnOlderFormIsSetAsideNeverMixed)
{
    const std::string old = "дата,порт,скорость,номер,модель,команд,SHA-256,итог,отвечено,всего\r\n"
                            "2026-12-01 10:00:00,COM1,4800,01,QS-480A,3,ab,succeeded,3,3\r\n";
    const std::string current = HistoryHeader() + "2026-12-01 10:00:00;COM1\r\n";
    struct Case {
        const char* name;
        std::string before;
        std::vector<std::string> taken;  // names beside it already in use
        std::optional<std::string> aside;
        std::size_t records;  // in history.csv after the write, its header included
    };
    const std::vector<Case> cases = {
        {"older form", old, {}, "history-old.csv", 2},
        {"older form, history-old.csv taken", old, {"history-old.csv"}, "history-old-2.csv", 2},
        {"older form, cut inside the header", "дата,порт", {}, "history-old.csv", 2},
        {"current form", current, {}, std::nullopt, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Folder());
        std::filesystem::create_directories(Folder());
        WriteFile(Folder() / kHistoryFileName, c.before);
        for (const std::string& name : c.taken) WriteFile(Folder() / name, "taken");
        {
            test::StateHome state(home.Path());
            CJournal journal({}, "журнал", "", Clock::Steady());
            const JournalState ended = journal.Finish("succeeded", "", std::vector<std::string>{"COM2"});
            EXPECT_FALSE(ended.historyMissing.has_value()) << *ended.historyMissing;
        }
        for (const std::string& name : c.taken) EXPECT_EQ(ReadFile(Folder() / name), "taken");
        if (c.aside) {
            EXPECT_EQ(ReadFile(Folder() / *c.aside), c.before);
        }
        EXPECT_EQ(std::filesystem::exists(Folder() / "history-old.csv"), c.aside || !c.taken.empty());
        const auto records = ReadHistory(Folder() / kHistoryFileName);
        ASSERT_EQ(records.size(), c.records);
        EXPECT_EQ(records.back()[1], "COM2");
    }
}

// A FIFO at the journal's name or at history.csv's: the write ends as it would, its journal or its
// history line is told as skipped, and nothing waits for a reader.
TEST_F(JournalTest, FifoAtARecordsNameIsToldAndSkippedWithoutWaiting)
{
    struct Case {
        const char* name;
        std::filesystem::path fifo;
        JournalChoice choice;
    };
    const std::vector<Case> cases = {
        {"--journal FILE", home.PathOf("journal.fifo"), {JournalChoice::Where::FILE, home.Utf8("journal.fifo"), {}}},
        {"history.csv", Folder() / kHistoryFileName, {}},
    };
    std::filesystem::create_directories(Folder());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(mkfifo(c.fifo.c_str(), 0600), 0);
        StartRegister();
        std::optional<std::optional<SessionOutcome>> ended;
        {
            test::StateHome state(home.Path());
            ended = WithinSeconds([&] { return Write(simulated->DevicePath(), c.choice); }, c.fifo);
        }
        ASSERT_TRUE(ended.has_value()) << "the write waited for the FIFO";
        ASSERT_TRUE(ended->has_value());
        const SessionOutcome& outcome = **ended;
        EXPECT_EQ(outcome.outcome, WriteOutcome::SUCCEEDED) << outcome.text;
        const std::string notRegular = SystemErrorText(std::make_error_code(std::errc::not_supported));
        if (c.choice.where == JournalChoice::Where::FILE) {
            EXPECT_EQ(DialogMessage(outcome), outcome.text + "\nЖурнал обмена не записан: не удалось создать файл «" +
                                                  c.fifo.string() + "»: " + notRegular);
        } else {
            EXPECT_EQ(DialogMessage(outcome), outcome.text +
                                                  "\nЗапись не добавлена в историю: не удалось дописать файл «" +
                                                  c.fifo.string() + "»: " + notRegular);
        }
        EXPECT_TRUE(std::filesystem::is_fifo(c.fifo));
    }
}

// A small file system that fills up inside the history line: the line is not added, as the message
// says, and not a byte of it stays, so the next line starts on a line of its own.
TEST_F(JournalTest, FullDiskLeavesTheHistoryAsItWas)
{
    const std::filesystem::path small = home.PathOf("small");
    std::filesystem::create_directories(small);
    constexpr std::size_t kPage = 4096;
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "a small tmpfs cannot be mounted here (" << std::strerror(errno)
                     << "); as root the test fills one up";
    struct Unmount {
        std::filesystem::path path;
        ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
    } unmount{small};

    const std::filesystem::path folder = small / "velior" / "journal";
    std::filesystem::create_directories(folder);
    // The history ends 40 bytes short of a page: the next line needs a page the disk no longer has.
    std::string before = HistoryHeader() + "2026-12-01 10:00:00;COM1;";
    before += std::string(kPage - 40 - before.size() - 2, 'x') + "\r\n";
    const std::filesystem::path history = folder / kHistoryFileName;
    WriteFile(history, before);
    {
        std::ofstream filler(small / "filler", std::ios::binary);
        const std::string page(kPage, 'f');
        while (filler.write(page.data(), page.size()) && filler.flush()) {
        }
    }
    const std::vector<std::string> fields{"COM1", "/dev/pts/1", "4800", "01", "QS-480A", "1", "логотип.png"};

    JournalState full;
    {
        test::StateHome state(small);
        CJournal journal({}, "журнал", "", Clock::Steady());
        full = journal.Finish("succeeded", "", fields);
    }
    ASSERT_TRUE(full.historyMissing.has_value());
    EXPECT_EQ(*full.historyMissing, "не удалось дописать файл «" + history.string() + "»: " +
                                        SystemErrorText(std::make_error_code(std::errc::no_space_on_device)));
    EXPECT_EQ(ReadFile(history), before);

    std::filesystem::remove(small / "filler");
    {
        test::StateHome state(small);
        CJournal journal({}, "журнал", "", Clock::Steady());
        EXPECT_FALSE(journal.Finish("succeeded", "", fields).historyMissing.has_value());
    }
    const auto records = ReadHistory(history);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(records[2].begin() + 1, records[2].end()), fields);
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
    EXPECT_EQ(SearchMessage(*ended), ended->text + "\n" + ended->hint + "\nЖурнал обмена: " + *ended->journal.file);
    const std::string journal = ReadFile(*ended->journal.file);
    EXPECT_THAT(journal, HasSubstr("журнал поиска ЭККА\n"));
    EXPECT_EQ(SentLines(journal), std::vector<std::string>{HexText(BuildWakeUp(Ecr("01")))});
    EXPECT_EQ(Count(journal, "пробуждение: LINK_TIMEOUT"), 1u);
    EXPECT_THAT(journal, HasSubstr("итог: not_found\n"));
    // A search adds no history line.
    EXPECT_FALSE(std::filesystem::exists(Folder() / kHistoryFileName));
}

}  // namespace
}  // namespace velior
