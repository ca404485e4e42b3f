/*
 * Turns the facts of a write or a search into the text of a journal file and of history.csv,
 * touching no file and keeping no state between calls. Journal text is built with bare "\n" and
 * meant to go through InTextForm, while CsvLine puts in its CRLF itself and would get a second
 * "\r" from a CRLF form. Free text is made harmless to the layout in two ways: JournalField
 * escapes it in journal lines, CsvField quotes it in history lines. HistoryHeader and
 * HistoryFields must stay in step, because last_write.cpp finds a column by its name in the header
 * and then reads that position in each record.
 */
#include "write/journal_format.h"

#include <cstdio>

#include "res/version.h"
#include "write/joined_text.h"

namespace velior {
namespace {

// "[   12345 мс] ": every entry of the journal starts with its time, aligned for reading.
std::string Stamp(std::chrono::milliseconds at)
{
    // The width of 8 is a minimum: from 100000000 ms (about 28 hours) the stamp grows wider
    // instead of being cut. Even a 20-character number fits the buffer.
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%8lld мс] ", static_cast<long long>(at.count()));
    return stamp;
}

const char* KindText(ExchangeKind kind)
{
    // There is no default, so that a compiler can warn of a kind added without a word; the return
    // below serves a value outside the enumeration.
    switch (kind) {
        case ExchangeKind::WAKE_UP:
            return "пробуждение";
        case ExchangeKind::COMMAND:
            return "команда";
        case ExchangeKind::END_SEQUENCE:
            return "конец записи";
    }
    return "обмен";
}

std::string PlacementText(LogoPlacement placement)
{
    // The enumerator's own value is written, so renumbering LogoPlacement would give old and new
    // history lines different meanings for one number.
    return std::to_string(static_cast<int>(placement));
}

// The length of the UTF-8 sequence at the start of text that is a control character of the C1 range
// (U+0080 to U+009F, NEL among them) or a line or paragraph separator (U+2028, U+2029), with its
// code point; 0 when the text starts otherwise. Editors take some of these for line breaks.
std::size_t UnicodeControlAt(std::string_view text, unsigned& codePoint)
{
    // Where char is signed, 0xC2 would compare as a negative number and never match; hence the
    // cast.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (text.size() >= 2 && byte(0) == 0xC2 && byte(1) >= 0x80 && byte(1) <= 0x9F) {
        // After a 0xC2 lead the second byte equals the code point: C2 85 is U+0085.
        codePoint = byte(1);
        return 2;
    }
    if (text.size() >= 3 && byte(0) == 0xE2 && byte(1) == 0x80 && (byte(2) == 0xA8 || byte(2) == 0xA9)) {
        // The last byte carries the low six bits: 0xA8 & 0x3F is 0x28, which gives U+2028.
        codePoint = 0x2000u + (byte(2) & 0x3Fu);
        return 3;
    }
    return 0;
}

bool AllDigits(std::string_view text)
{
    // Empty text passes, so callers must fix the length first, as IsJournalFileName does.
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::string JournalField(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.front());
        unsigned codePoint = 0;
        // Must come before a single byte is taken: otherwise the 0xC2 of a NEL would be copied as
        // an ordinary byte and its 0x85 after it.
        if (const std::size_t length = UnicodeControlAt(text, codePoint)) {
            char code[16];
            std::snprintf(code, sizeof code, "\\u%04X", codePoint);
            escaped += code;
            text.remove_prefix(length);
            continue;
        }
        text.remove_prefix(1);
        switch (c) {
            // Keeps a typed backslash and "n" apart from a real line break: the first becomes
            // "\\n", the second "\n".
            case '\\':
                escaped += "\\\\";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\r':
                escaped += "\\r";
                break;
            case '\t':
                escaped += "\\t";
                break;
            default:
                // Two hex digits are written even for small values, so the escape has a fixed
                // length and the text after it can't be read as part of it: NUL becomes "\x00".
                if (c < 0x20 || c == 0x7F) {
                    escaped += "\\x";
                    escaped += kHex[c >> 4];
                    escaped += kHex[c & 0xF];
                } else {
                    escaped += static_cast<char>(c);
                }
        }
    }
    return escaped;
}

std::string InTextForm(std::string_view text, const TextForm& form)
{
    if (form.lineEnd == "\n") return std::string(text);
    std::string converted;
    converted.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') {
            converted += form.lineEnd;
        } else {
            converted += c;
        }
    }
    return converted;
}

std::string CommandListText(const CommandList& commands)
{
    std::string text;
    // The last command gets its "\n" too. The list's SHA-256 is taken over this text, so any
    // change here would stop SameListWrittenAt from matching lists already in the history.
    for (const std::string& command : commands) text += command + "\n";
    return text;
}

std::string LocalTimeText(const std::tm& local)
{
    char text[64];
    // tm counts years from 1900 and months from 0: 127 and 0 print as 2027-01.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::string JournalHeading(std::string_view what, const std::tm& local)
{
    return std::string(kVersionLine) + ", " + JournalField(what) + "\nНачало: " + LocalTimeText(local) + "\n";
}

std::string WriteStartText(const WriteStart& start)
{
    std::string text = "Порт: " + JournalField(start.line.port) + " (" + JournalField(start.device) + ")\n";
    text += "Скорость: " + std::to_string(start.line.speed) + " бит/с\n";
    text += "Номер ЭККА: " + start.line.ecr.Text() + "\n";
    text += "Модель: " + (start.model ? ModelName(*start.model) : std::string("не указана")) + "\n";
    text += "Размещение: " + (start.placement ? PlacementText(*start.placement) : std::string("не указано")) + "\n";
    text += std::string("Пробуждение: ") +
            (start.wakeUp == WakeUp::EVERY_COMMAND ? "перед каждой командой" : "один раз за запуск") + "\n";
    text += "Команд: " + std::to_string(start.commands) + "\n";
    text += "SHA-256 списка команд: " + start.sha256 + "\n\n";
    return text;
}

std::string SearchStartText(const SearchStart& start)
{
    std::vector<std::string> speeds;
    for (const std::uint32_t speed : start.speeds) speeds.push_back(std::to_string(speed));
    std::vector<std::string> numbers;
    for (const EcrNumber& number : start.numbers) numbers.push_back(number.Text());
    std::vector<std::string> ports;
    // Escaped one by one before joining, so a line break in a port name can't split the line.
    for (const std::string& port : start.ports) ports.push_back(JournalField(port));
    std::string text = "Порты: " + Joined(ports, ", ") + "\n";
    text += "Скорости: " + Joined(speeds, ", ") + " бит/с\n";
    text += "Номера: " + Joined(numbers, ", ") + "\n";
    text += "Запросов: " + std::to_string(start.probes) + "\n\n";
    return text;
}

std::string HexText(const Bytes& bytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 3);
    for (const std::uint8_t byte : bytes) {
        // Text is empty only before the first byte, so the space goes between bytes and not at
        // either end.
        if (!text.empty()) text += ' ';
        text += kHex[byte >> 4];
        text += kHex[byte & 0xf];
    }
    return text;
}

std::string PrintableText(const Bytes& bytes)
{
    std::string text;
    text.reserve(bytes.size());
    // One character per byte, so position n here matches the pair at 3n in HexText, counting from
    // 0. Bytes of multi-byte characters each become a dot.
    for (const std::uint8_t byte : bytes) text += byte >= 0x20 && byte < 0x7f ? static_cast<char>(byte) : '.';
    return text;
}

std::string ExchangeText(std::chrono::milliseconds at, ExchangeKind kind, const Bytes& sent, const Bytes& reply,
                         std::size_t acks, int result)
{
    std::string text = Stamp(at) + KindText(kind) + ": " + LinkResultName(result);
    // For END_SEQUENCE the acks and reply passed in are ignored; such an entry shows only the
    // result and the bytes sent.
    if (kind != ExchangeKind::END_SEQUENCE) text += ", ACK отправлено: " + std::to_string(acks);
    text += "\n  > " + HexText(sent) + "  |" + PrintableText(sent) + "|\n";
    if (kind != ExchangeKind::END_SEQUENCE)
        text += "  < " + (reply.empty() ? std::string("(ничего)") : HexText(reply) + "  |" + PrintableText(reply) + "|") +
                "\n";
    return text;
}

std::string NoteText(std::chrono::milliseconds at, std::string_view note)
{
    return Stamp(at) + JournalField(note) + "\n";
}

std::string JournalEndText(std::chrono::milliseconds at, std::string_view name, std::string_view text)
{
    // Built by appending: GCC 12 takes "literal" + std::string for an overlapping copy (-Wrestrict).
    std::string end = "\n";
    end += Stamp(at);
    end += "итог: ";
    end += JournalField(name);
    end += "\n";
    // The user's words stand on a line without a stamp; their own line breaks are escaped, so the
    // outcome stays two lines.
    end += JournalField(text);
    end += "\n";
    return end;
}

std::string JournalFileName(const std::tm& local, int number)
{
    char name[64];
    std::snprintf(name, sizeof name, "%04d-%02d-%02d_%02d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    std::string text = name;
    // Numbers of 1 or less give the plain name, 2 gives "_02". A number of 100 would make a
    // three-digit suffix that IsJournalFileName rejects, and rotation would never remove that
    // file.
    if (number > 1) {
        std::snprintf(name, sizeof name, "_%02d", number);
        text += name;
    }
    return text + ".txt";
}

bool IsJournalFileName(std::string_view name)
{
    // 2027-01-03_02-15-07[_NN].txt
    constexpr std::string_view kPattern = "dddd-dd-dd_dd-dd-dd";
    // Only 23 characters (19 and ".txt") or 26 (with "_NN") go on, which keeps the indexing below
    // within the name.
    if (name.size() != kPattern.size() + 4 && name.size() != kPattern.size() + 7) return false;
    for (std::size_t i = 0; i < kPattern.size(); ++i)
        if (kPattern[i] == 'd' ? !AllDigits(name.substr(i, 1)) : name[i] != kPattern[i]) return false;
    std::string_view rest = name.substr(kPattern.size());
    if (rest.size() == 7) {
        if (rest[0] != '_' || !AllDigits(rest.substr(1, 2))) return false;
        rest.remove_prefix(3);
    }
    return rest == ".txt";
}

std::string CsvField(std::string_view field)
{
    // A field without these characters stays bare, an empty one included; a;b"c becomes "a;b""c",
    // which CsvRecords undoes.
    if (field.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(field);
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string CsvLine(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += kCsvSeparator;
        line += CsvField(fields[i]);
    }
    // The line end also marks the record as whole: CsvRecords drops a last line that lacks it.
    return line + "\r\n";
}

std::vector<std::string> HistoryFields(const WriteStart& start, std::string_view outcomeName, std::size_t answered,
                                       std::size_t total)
{
    // These 13 values and the date make the header's 14 columns. A missing model or placement
    // leaves an empty field instead of none, since SameListWrittenAt skips records with another
    // field count.
    return {start.line.port,
            start.device,
            std::to_string(start.line.speed),
            start.line.ecr.Text(),
            start.model ? ModelName(*start.model) : std::string(),
            start.placement ? PlacementText(*start.placement) : std::string(),
            start.picture,
            std::to_string(start.commands),
            start.sha256,
            std::string(outcomeName),
            std::to_string(answered),
            std::to_string(total),
            kVersion};
}

std::string HistoryHeader()
{
    // SameListWrittenAt compares this text byte for byte with the file's start, so renaming,
    // adding or moving a column makes existing files count as an older form.
    return std::string(kUtf8ByteOrderMark) + CsvLine({"дата", "порт", "устройство", "скорость", "номер", "модель",
                                                      "размещение", "файл", "команд", "SHA-256", "итог", "отвечено",
                                                      "всего", "версия"});
}

std::string OldHistoryFileName(int number)
{
    // From 1 up each number gives a different name, which the search for a free one relies on.
    return number > 1 ? "history-old-" + std::to_string(number) + ".csv" : std::string("history-old.csv");
}

}  // namespace velior
