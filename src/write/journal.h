#pragma once
// CJournal: the journal of one write or one search, written as it goes, so that a technician whose
// write failed has a file to send to support. It is the link's ExchangeObserver: every exchange is
// an entry. One file per write or search in the journal folder (platform/state_folder.h), named by
// the local time of its start (journal_format.h), of which the newest kKeptJournals are kept; a
// write also adds a line to history.csv in the same folder. velior-cli may name the file instead
// (no rotation, no history line then), or ask for none. The files are text of the system's form
// (on Windows a byte-order mark and CRLF); a history.csv of an older form is renamed
// (OldHistoryFileName) before the first line of the new form goes in. Records go only into regular
// files (platform/record_file.h).
//
// The journal never fails or slows what it records. The link's thread only copies an exchange into
// a queue; a thread of the journal's own opens the file, removes old ones and writes, so that a slow
// disk holds up nobody but that thread. A journal that cannot be written (no folder, no rights, a
// full disk) is dropped, and Finish says why, in Russian.
//
// Threads: OnExchange and Note may be called on any one thread at a time, Finish once, after the
// last of them. The destructor waits until everything queued has been written.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <ctime>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "link/exchange_observer.h"
#include "platform/clock.h"
#include "platform/record_file.h"

namespace velior {

inline constexpr std::size_t kKeptJournals = 50;
inline constexpr char kHistoryFileName[] = "history.csv";
// How long Finish waits for the journal's thread to write the last entries; a disk slower than
// that leaves the rest to be written in the background.
inline constexpr std::chrono::milliseconds kFinishWait{500};

// Where the journal of a write or a search goes.
struct JournalChoice {
    enum class Where { STATE_FOLDER, FILE, NONE };
    Where where = Where::STATE_FOLDER;
    std::string file;    // UTF-8, for FILE
    std::string folder;  // UTF-8, for STATE_FOLDER: the folder set for this machine; empty: JournalFolder()

    bool operator==(const JournalChoice&) const = default;
};

// The folder a choice of STATE_FOLDER writes into; nullopt for the others, and when the system names
// no folder for the user.
std::optional<std::string> FolderOf(const JournalChoice& choice);

// Where a journal went, as an outcome carries it: the file written, or why there is none. Both are
// empty when no journal was asked for.
struct JournalState {
    std::optional<std::string> file;     // UTF-8
    std::optional<std::string> missing;  // the reason, in the program's language: "не удалось создать папку ..."
    // Why history.csv did not get the write's line, in Russian; the journal itself may be whole.
    std::optional<std::string> historyMissing;

    bool operator==(const JournalState&) const = default;
};

// The line a message about a failed write or search ends with: "Журнал обмена: PATH", or
// "Журнал обмена не записан: REASON"; empty when no journal was asked for.
// After a success only a missing journal is worth a line. A history line that could not be added
// is told on a line of its own, after any outcome.
std::string JournalLine(const JournalState& journal, bool succeeded);

class CJournal final : public ExchangeObserver {
public:
    // what: what the journal records, for its heading ("журнал записи логотипа"); start: the lines
    // after the heading (WriteStartText, SearchStartText). Never throws for want of a thread: the
    // journal is then missing and Finish says so.
    CJournal(const JournalChoice& choice, std::string_view what, std::string start, Clock& clock);
    CJournal(const CJournal&) = delete;
    CJournal& operator=(const CJournal&) = delete;
    ~CJournal() override;

    void OnExchange(const ExchangeRecord& record) override;
    void Note(std::string note);
    // Ends the journal with the outcome (its stable name and the user's words). history: the
    // fields of the write's history.csv line after the date (HistoryFields), none for a search.
    JournalState Finish(std::string_view outcomeName, std::string_view outcomeText,
                        std::optional<std::vector<std::string>> history);

private:
    struct Entry {
        std::chrono::milliseconds at{};
        std::optional<ExchangeKind> kind;  // an exchange, or else the finished text
        Bytes sent;
        Bytes reply;
        std::size_t acks = 0;
        int result = 0;
        std::string text;
    };

    void Run();
    void Open();
    void OpenInFolder(const std::string& folder);
    void RemoveOldJournals(const std::string& folder);
    void WriteOut(const std::string& text);
    void AppendHistory(const std::vector<std::string>& fields);
    // Renames an older history.csv to the first free OldHistoryFileName.
    bool SetAsideOldHistory(const std::string& path, std::error_code& error);
    std::chrono::milliseconds SinceStart() const;
    void Queue(Entry entry);

    const JournalChoice choice;
    Clock& clock;
    const Clock::TimePoint started;
    std::tm local{};
    std::string folder;  // the journal folder, for STATE_FOLDER once it exists
    RecordFile file;     // the journal's thread's alone

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Entry> queue;
    bool finishing = false;         // Finish has queued the last entry
    bool done = false;              // the thread has written everything and ended (or never began)
    std::optional<std::vector<std::string>> history;
    JournalState state;             // written by the thread under mutex
    std::thread thread;
};

}  // namespace velior
