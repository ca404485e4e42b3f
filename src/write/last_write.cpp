#include "write/last_write.h"

#include <algorithm>
#include <vector>

#include "platform/read_only_file.h"
#include "platform/utf8_path.h"
#include "write/journal.h"
#include "write/journal_format.h"

namespace velior {
namespace {

// Larger than many years of daily writes; a file beyond it is not ours to read whole.
constexpr std::uint64_t kLargestHistory = 64ull << 20;

using Record = std::vector<std::string>;

// The records of a CSV text as CsvLine writes them: ";" between fields, quoted fields with doubled
// quotes, CRLF (or LF) after each record. A line break inside quotes belongs to its field.
std::vector<Record> CsvRecords(std::string_view text)
{
    std::vector<Record> records;
    Record record;
    std::string field;
    bool quoted = false;
    bool any = false;  // the record under way has begun
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        if (c == '"') {
            quoted = any = true;
        } else if (c == kCsvSeparator) {
            record.push_back(std::move(field));
            field.clear();
            any = true;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (any || !field.empty()) record.push_back(std::move(field));
            if (!record.empty()) records.push_back(std::move(record));
            record.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    // A last record without its line end was cut short while being written: not a record.
    return records;
}

std::string HistoryPath(const std::string& folder)
{
    const std::u8string path = (PathFromUtf8(folder) / PathFromUtf8(kHistoryFileName)).u8string();
    return {path.begin(), path.end()};
}

std::size_t ColumnOf(const Record& header, std::string_view name)
{
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
}

}  // namespace

std::optional<std::string> SameListWrittenAt(std::string_view history, const RegisterAddress& address,
                                             std::string_view sha256)
{
    const std::string header = HistoryHeader();
    if (history.substr(0, header.size()) != header) return std::nullopt;
    const std::vector<Record> headerRecords = CsvRecords(header.substr(kUtf8ByteOrderMark.size()));
    const Record& names = headerRecords.front();
    const std::size_t date = ColumnOf(names, "дата");
    const std::size_t port = ColumnOf(names, "порт");
    const std::size_t device = ColumnOf(names, "устройство");
    const std::size_t number = ColumnOf(names, "номер");
    const std::size_t hash = ColumnOf(names, "SHA-256");
    const std::size_t outcome = ColumnOf(names, "итог");

    const Record* last = nullptr;
    const std::vector<Record> records = CsvRecords(history.substr(header.size()));
    for (const Record& record : records) {
        if (record.size() != names.size()) continue;  // not a line of this form
        const bool samePort = record[port] == address.port || (address.device && record[device] == *address.device);
        if (!samePort || record[number] != address.ecr.Text()) continue;
        if (record[outcome] == OutcomeKey(WriteOutcome::NOT_OPENED)) continue;
        last = &record;
    }
    if (!last || (*last)[outcome] != OutcomeKey(WriteOutcome::SUCCEEDED) || (*last)[hash] != sha256)
        return std::nullopt;
    return (*last)[date];
}

std::string ReadHistory(const std::string& folder)
{
    const ReadOnlyFile file(HistoryPath(folder));
    if (file.GetStatus() != ReadOnlyFile::OPENED || file.Size() > kLargestHistory) return {};
    std::string text(static_cast<std::size_t>(file.Size()), '\0');
    text.resize(file.ReadAt(0, reinterpret_cast<std::uint8_t*>(text.data()), text.size()));
    return text;
}

}  // namespace velior
