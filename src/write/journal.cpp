/*
 * Writes the journal of an exchange on a thread of its own, so that recording an entry does not
 * wait for the disk. Callers queue entries under the mutex; Run opens the file, writes what is
 * waiting in batches and, once finishing is set and the queue is empty, adds the history line. The
 * state, shared under the same mutex, carries the file's name or the reason it is missing back
 * through Finish, and JournalLine words it for the user. The condition variable wakes both the
 * thread and a waiting Finish.
 */
#include "write/journal.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "lang/fill.h"
#include "lang/translate.h"
#include "platform/local_time.h"
#include "platform/state_folder.h"
#include "platform/system_error_text.h"
#include "platform/utf8_path.h"
#include "write/journal_format.h"

namespace velior {
namespace {

// u8string() gives UTF-8 on every system, where string() on Windows would use the narrow code
// page.
std::string Utf8Of(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::string InFolder(const std::string& folder, const std::string& name)
{
    return Utf8Of(PathFromUtf8(folder) / PathFromUtf8(name));
}

}  // namespace

// Nothing for a journal that is off or goes to a named file; otherwise the folder chosen comes
// before the default one.
std::optional<std::string> FolderOf(const JournalChoice& choice)
{
    if (choice.where != JournalChoice::Where::STATE_FOLDER) return std::nullopt;
    if (!choice.folder.empty()) return choice.folder;
    return JournalFolder();
}

std::string JournalLine(const JournalState& journal, bool succeeded)
{
    std::string line;
    // A success does not name its file, but a lost history line is still told: then that line
    // stands alone, without a newline before it.
    if (journal.file) {
        if (!succeeded) line = Fill(Tr("Журнал обмена: %1"), {*journal.file});
    } else if (journal.missing) {
        line = Fill(Tr("Журнал обмена не записан: %1"), {*journal.missing});
    }
    if (journal.historyMissing) {
        if (!line.empty()) line += '\n';
        line += Fill(Tr("Запись не добавлена в историю: %1"), {*journal.historyMissing});
    }
    return line;
}

// The clock measures the entries' offsets from the start; the local time, taken once, serves the
// heading, the file name and the history line, so the three agree.
CJournal::CJournal(const JournalChoice& choice, std::string_view what, std::string start, Clock& clock)
    : choice(choice), clock(clock), started(clock.Now()), local(LocalTime(std::chrono::system_clock::now()))
{
    if (choice.where == JournalChoice::Where::NONE) {
        done = true;
        return;
    }
    // Queued before the thread exists, so it needs no lock and is the first text in the file.
    Entry first;
    first.text = JournalHeading(what, local) + start;
    queue.push_back(std::move(first));
    try {
        thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // Without a thread nothing would empty the queue; done makes Queue drop later entries and
        // Finish return at once with this reason.
        queue.clear();
        state.missing = Tr("системе не хватает ресурсов");
        done = true;
    }
}

CJournal::~CJournal()
{
    {
        std::lock_guard lock(mutex);
        // Lets Run leave its loop when Finish was never called; the join would otherwise not end.
        // Entries already queued are still written, and this wait has no time limit.
        finishing = true;
    }
    changed.notify_all();
    if (thread.joinable()) thread.join();
}

std::chrono::milliseconds CJournal::SinceStart() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock.Now() - started);
}

void CJournal::Queue(Entry entry)
{
    {
        std::lock_guard lock(mutex);
        // Nothing may follow the closing text that Finish queues.
        if (done || finishing) return;
        queue.push_back(std::move(entry));
    }
    changed.notify_all();
}

void CJournal::OnExchange(const ExchangeRecord& record)
{
    if (choice.where == JournalChoice::Where::NONE) return;
    try {
        // A set kind marks an exchange that Run has yet to put into words; the other entries carry
        // ready text.
        Entry entry{SinceStart(), record.kind, record.sent, record.reply, record.acks, record.result, {}};
        Queue(std::move(entry));
    } catch (const std::bad_alloc&) {
        // An entry lost for want of memory does not stop the write.
    }
}

void CJournal::Note(std::string note)
{
    if (choice.where == JournalChoice::Where::NONE) return;
    Entry entry;
    entry.text = NoteText(SinceStart(), note);
    Queue(std::move(entry));
}

JournalState CJournal::Finish(std::string_view outcomeName, std::string_view outcomeText,
                              std::optional<std::vector<std::string>> historyFields)
{
    if (choice.where == JournalChoice::Where::NONE) return {};
    Entry last;
    last.text = JournalEndText(SinceStart(), outcomeName, outcomeText);
    std::unique_lock lock(mutex);
    // Only the first call ends the journal; a later one returns the state as it stands.
    if (!done && !finishing) {
        queue.push_back(std::move(last));
        history = std::move(historyFields);
        finishing = true;
        changed.notify_all();
        // The lock is released while waiting, so Run can go on. If the time runs out, the state is
        // returned as it is by then and the thread continues; the destructor still joins it.
        changed.wait_for(lock, kFinishWait, [&] { return done; });
    }
    return state;
}

void CJournal::Run()
{
    // Runs without the lock held, so entries can be queued while the file is being opened.
    Open();
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [&] { return !queue.empty() || finishing; });
        // Empty here means finishing is set; finishing alone does not end the loop while entries
        // remain.
        if (queue.empty()) break;
        // Everything waiting goes out by one write; the text is made here, off the link's thread.
        std::deque<Entry> taken;
        // Taken under the lock but written after unlocking, so a slow disk does not hold up Queue.
        taken.swap(queue);
        lock.unlock();
        std::string text;
        for (const Entry& entry : taken)
            text += entry.kind ? ExchangeText(entry.at, *entry.kind, entry.sent, entry.reply, entry.acks, entry.result)
                               : entry.text;
        WriteOut(text);
        lock.lock();
    }
    file.Close();
    const std::optional<std::vector<std::string>> fields = history;
    lock.unlock();
    // The folder is set only once a journal was opened in it, so one in a named file, or never
    // opened, adds no history line; one whose writing failed later still does.
    if (fields && !folder.empty()) AppendHistory(*fields);
    lock.lock();
    // Set after the history line, so that Finish can report its failure too.
    done = true;
    changed.notify_all();
}

// Each way out leaves either the file's name or the reason it is missing in the state.
void CJournal::Open()
{
    std::error_code error;
    if (choice.where == JournalChoice::Where::FILE) {
        if (file.Open(choice.file, RecordFile::Mode::REPLACE, error)) {
            std::lock_guard lock(mutex);
            state.file = choice.file;
        } else {
            std::lock_guard lock(mutex);
            state.missing = Fill(Tr("не удалось создать файл «%1»: %2"), {choice.file, SystemErrorText(error)});
        }
        return;
    }
    const std::optional<std::string> named = FolderOf(choice);
    if (!named) {
        std::lock_guard lock(mutex);
        state.missing = Tr("не найдена папка пользователя для журнала");
        return;
    }
    // A folder that already exists is no error.
    std::filesystem::create_directories(PathFromUtf8(*named), error);
    if (error) {
        std::lock_guard lock(mutex);
        state.missing = Fill(Tr("не удалось создать папку «%1»: %2"), {*named, SystemErrorText(error)});
        return;
    }
    OpenInFolder(*named);
}

void CJournal::OpenInFolder(const std::string& named)
{
    std::error_code error;
    // A name already taken leads to the next number; another error ends the loop, as a new number
    // would not cure it.
    for (int number = 1; number <= kMostSameSecond; ++number) {
        const std::string path = InFolder(named, JournalFileName(local, number));
        if (file.Open(path, RecordFile::Mode::NEW_FILE, error)) {
            folder = named;
            // Done after the new file exists, so it counts among those kept.
            RemoveOldJournals(named);
            std::lock_guard lock(mutex);
            state.file = path;
            return;
        }
        if (error != std::errc::file_exists) break;
    }
    std::lock_guard lock(mutex);
    state.missing = Fill(Tr("не удалось создать файл в папке «%1»: %2"), {named, SystemErrorText(error)});
}

void CJournal::RemoveOldJournals(const std::string& named)
{
    // Names sort as their times do, so the oldest come first. Only our own names are ever removed.
    std::vector<std::filesystem::path> journals;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(PathFromUtf8(named), error)) {
        std::error_code typeError;
        if (entry.is_regular_file(typeError) && IsJournalFileName(Utf8Of(entry.path().filename())))
            journals.push_back(entry.path());
    }
    if (error || journals.size() <= kKeptJournals) return;
    std::sort(journals.begin(), journals.end());
    // Adding on the left avoids an unsigned subtraction. If 50 were kept, 53 journals would lose
    // indices 0 to 2. A file that cannot be removed is passed over.
    for (std::size_t i = 0; i + kKeptJournals < journals.size(); ++i) std::filesystem::remove(journals[i], error);
}

void CJournal::WriteOut(const std::string& text)
{
    // After a failed open or write, Run still empties the queue and the text is dropped here.
    if (!file.IsOpen()) return;
    std::error_code error;
    // The byte-order mark goes first into the empty file: the system's editors then read it as UTF-8.
    if (file.Write(InTextForm(text, kNativeTextForm), error, kNativeTextForm.byteOrderMark)) return;
    file.Close();
    std::lock_guard lock(mutex);
    // The part written stays, but a journal that stops short is not the one the outcome may name.
    state.missing = Fill(Tr("не удалось записать файл «%1»: %2"), {state.file.value_or(""), SystemErrorText(error)});
    // Reset after the message has used the name; JournalLine looks at the file first and would
    // otherwise not tell the reason.
    state.file.reset();
}

void CJournal::AppendHistory(const std::vector<std::string>& fields)
{
    std::vector<std::string> line{LocalTimeText(local)};
    line.insert(line.end(), fields.begin(), fields.end());
    const std::string path = InFolder(folder, kHistoryFileName);
    const std::string header = HistoryHeader();
    RecordFile historyFile;
    std::error_code error;
    bool open = historyFile.Open(path, RecordFile::Mode::APPEND, error);
    std::string start;
    // As many bytes as the header has are enough to compare; a new or empty file leaves the start
    // empty and passes as current.
    if (open && !historyFile.Created()) open = historyFile.ReadStart(header.size(), start, error);
    // A file of an older form (other fields, another separator) is set aside whole and a new one
    // begun: lines of two forms in one file would not open as a table.
    if (open && !start.empty() && start != header) {
        // Closed first, since Windows may refuse to rename an open file.
        historyFile.Close();
        open = SetAsideOldHistory(path, error) && historyFile.Open(path, RecordFile::Mode::APPEND, error);
    }
    // The header goes in by the line's own write, when the file is empty then: nothing from another
    // program can come between them.
    if (open && historyFile.Write(CsvLine(line), error, header)) return;
    std::lock_guard lock(mutex);
    state.historyMissing = Fill(Tr("не удалось дописать файл «%1»: %2"), {path, SystemErrorText(error)});
}

// Tries numbered names until one is free, never replacing an older history; on failure the error
// keeps the last attempt's reason for the caller's message.
bool CJournal::SetAsideOldHistory(const std::string& path, std::error_code& error)
{
    for (int number = 1; number <= kMostSameSecond; ++number) {
        if (RenameWithoutReplacing(path, InFolder(folder, OldHistoryFileName(number)), error)) return true;
        if (error != std::errc::file_exists) return false;
    }
    return false;
}

}  // namespace velior
