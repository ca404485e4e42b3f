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

std::string ModelText(EcrModel model);  // "QS-480A"
// "2027-01-03 02:15:07"
std::string LocalTimeText(const std::tm& local);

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

// history.csv: one line per write, RFC 4180 (a field with a comma, a quote or a line break quoted,
// quotes doubled; CRLF at the end of each line).
std::string CsvField(std::string_view field);
std::string CsvLine(const std::vector<std::string>& fields);
std::string HistoryHeader();  // the first line of a new history.csv
// A write's history fields after the date (the journal adds it): port, speed, number, model,
// commands, SHA-256, outcome, answered, total.
std::vector<std::string> HistoryFields(const WriteStart& start, std::string_view outcomeName, std::size_t answered,
                                       std::size_t total);

}  // namespace velior
