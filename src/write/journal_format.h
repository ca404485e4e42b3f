#pragma once
// The journal's words: the lines of a write's or a search's journal file, the name of that file and
// the lines of history.csv. Pure text, no files: journal.cpp writes what this makes. The journal is
// read by a service technician and by support, so bytes are shown both as hex and as text, results
// by their LINK_... names, times in milliseconds since the start.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/cash_register.h"
#include "link/exchange_observer.h"
#include "picture/command_list.h"
#include "platform/record_file.h"
#include "write/line_settings.h"
#include "write/writer_thread.h"

namespace velior {

// What a write's journal starts with.
struct WriteStart {
    LineSettings line;
    std::string device;  // what the port name resolves to, or the words for none
    std::optional<EcrModel> model;          // none for `send`, which writes a command file
    std::optional<LogoPlacement> placement;
    WakeUp wakeUp = WakeUp::EVERY_COMMAND;
    std::size_t commands = 0;
    std::string sha256;  // of the command list's text, one command a line (CommandListText)
    std::string picture;  // the file the list was made from (WriteOffer::picture), for history.csv
};

// What a search's journal starts with.
struct SearchStart {
    std::vector<std::string> ports;
    std::vector<std::uint32_t> speeds;
    std::vector<EcrNumber> numbers;
    std::size_t probes = 0;  // on all ports together
};

// The command list as send reads it: one command a line, each ended by "\n".
std::string CommandListText(const CommandList& commands);

// "2027-01-03 02:15:07"
std::string LocalTimeText(const std::tm& local);

// A value as the journal writes it, whatever its origin (a port name is typed by the user): control
// characters as escapes, "\n", "\r", "\t", "\x1B" (C0 and DEL), "\u0085" (C1) and "\u2028", "\u2029"
// (the line and paragraph separators), and the backslash doubled, so that no value can begin a line
// of its own or hide part of one, and each reads back as it was. Every other byte as it is.
std::string JournalField(std::string_view text);
// Text made with "\n" line ends as a file of that form holds it (the byte-order mark is the file's
// first record: RecordFile::Write's ifEmpty).
std::string InTextForm(std::string_view text, const TextForm& form);

// The journal's first two lines: what it records (the program and its version, then `what`) and
// the local time of its start.
std::string JournalHeading(std::string_view what, const std::tm& local);
// The lines after the heading.
std::string WriteStartText(const WriteStart& start);
std::string SearchStartText(const SearchStart& start);
// One exchange, at `at` since the start: a heading line, then the bytes sent and those received.
std::string ExchangeText(std::chrono::milliseconds at, ExchangeKind kind, const Bytes& sent, const Bytes& reply,
                         std::size_t acks, int result);
// A line of its own, such as a port opened.
std::string NoteText(std::chrono::milliseconds at, std::string_view note);
// The outcome: its stable name (SUCCEEDED, NOT_FOUND, ...) and the user's words for it.
std::string JournalEndText(std::chrono::milliseconds at, std::string_view name, std::string_view text);

// "0A 57 31" and ".W1": the bytes as hex and as printable text (anything else as ".").
std::string HexText(const Bytes& bytes);
std::string PrintableText(const Bytes& bytes);

// Journal files are named by the local time of their start, "2027-01-03_02-15-07.txt", with "_02"
// to "_99" before the dot for a second file started in the same second. Valid on Windows (no colon).
inline constexpr int kMostSameSecond = 99;
std::string JournalFileName(const std::tm& local, int number);  // number 1 for the plain name
// Whether a file name has the form above: only such files are ever removed from the folder.
bool IsJournalFileName(std::string_view name);

// history.csv: one line per write, RFC 4180 with ";" between fields, the list separator of Russian
// and Ukrainian locales, so that their spreadsheets split the lines on opening (a field with a ";",
// a quote or a line break quoted, quotes doubled; CRLF at the end of each line), UTF-8.
inline constexpr char kCsvSeparator = ';';
std::string CsvField(std::string_view field);
std::string CsvLine(const std::vector<std::string>& fields);
// The start of a new history.csv: the UTF-8 byte-order mark (without it the spreadsheets of those
// locales read the file as cp1251) and the line of column names. A file that starts otherwise is
// of an older form.
std::string HistoryHeader();
// A write's history fields after the date (the journal adds it): port, device, speed, number,
// model, placement, file, commands, SHA-256, outcome, answered, total, the program's version.
// Values as they are: the quoting alone keeps them apart.
std::vector<std::string> HistoryFields(const WriteStart& start, std::string_view outcomeName, std::size_t answered,
                                       std::size_t total);
// The name an older history.csv is set aside under, beside it: "history-old.csv", then
// "history-old-2.csv" and on, so that no line of the old form is mixed with the new.
std::string OldHistoryFileName(int number);

}  // namespace velior
