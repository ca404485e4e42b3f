#pragma once
// The records read back as their readers read them, strictly, for the tests and the fuzz target of
// the records' writers: history.csv as RFC 4180 with ";" between fields, and a journal value with
// its escapes undone. Anything a writer must never make (a bare quote, a record ended by LF alone,
// an unknown escape, a raw control character) reads as nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velior::test {

using CsvRecords = std::vector<std::vector<std::string>>;

// Every record ends with CRLF; a field is bare (no quote, separator, CR or LF in it) or quoted
// (quotes doubled inside).
inline std::optional<CsvRecords> ReadCsv(std::string_view text, char separator = ';')
{
    CsvRecords records;
    std::vector<std::string> record;
    std::size_t i = 0;
    while (i < text.size()) {
        std::string field;
        if (text[i] == '"') {
            for (++i;; ++i) {
                if (i >= text.size()) return std::nullopt;  // never closed
                if (text[i] != '"') {
                    field += text[i];
                } else if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    break;
                }
            }
            ++i;  // the closing quote
        } else {
            for (; i < text.size() && text[i] != separator && text[i] != '\r'; ++i) {
                if (text[i] == '"' || text[i] == '\n') return std::nullopt;
                field += text[i];
            }
        }
        record.push_back(std::move(field));
        if (i < text.size() && text[i] == separator) {
            ++i;
            if (i == text.size()) return std::nullopt;  // a separator ends the text
        } else if (text.substr(i, 2) == "\r\n") {
            i += 2;
            records.push_back(std::move(record));
            record.clear();
        } else {
            return std::nullopt;  // end of text without CRLF, or a stray byte after a quoted field
        }
    }
    return records;
}

// A journal value back as it was before JournalField escaped it.
inline std::optional<std::string> ReadJournalField(std::string_view text)
{
    const auto hexValue = [](std::string_view digits) -> std::optional<unsigned> {
        unsigned value = 0;
        for (const char c : digits) {
            value <<= 4;
            if (c >= '0' && c <= '9') {
                value |= static_cast<unsigned>(c - '0');
            } else if (c >= 'A' && c <= 'F') {
                value |= static_cast<unsigned>(c - 'A' + 10);
            } else {
                return std::nullopt;
            }
        }
        return value;
    };
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return std::nullopt;
        const std::string_view rest = text.substr(i);
        if ((rest.size() >= 2 && c == 0xC2 && static_cast<unsigned char>(rest[1]) <= 0x9F &&
             static_cast<unsigned char>(rest[1]) >= 0x80) ||
            rest.substr(0, 3) == "\xE2\x80\xA8" || rest.substr(0, 3) == "\xE2\x80\xA9")
            return std::nullopt;  // C1, a line or paragraph separator left as it was
        if (c != '\\') {
            value += text[i];
            continue;
        }
        if (++i >= text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\':
                value += '\\';
                break;
            case 'n':
                value += '\n';
                break;
            case 'r':
                value += '\r';
                break;
            case 't':
                value += '\t';
                break;
            case 'x': {
                const auto byte = hexValue(text.substr(i + 1, 2));
                if (i + 2 >= text.size() || !byte) return std::nullopt;
                value += static_cast<char>(*byte);
                i += 2;
                break;
            }
            case 'u': {
                const auto code = hexValue(text.substr(i + 1, 4));
                if (i + 4 >= text.size() || !code) return std::nullopt;
                // U+0080 to U+009F and U+2028, U+2029 are all the writer makes.
                if (*code < 0x800) {
                    value += static_cast<char>(0xC0 | (*code >> 6));
                } else {
                    value += static_cast<char>(0xE0 | (*code >> 12));
                    value += static_cast<char>(0x80 | ((*code >> 6) & 0x3F));
                }
                value += static_cast<char>(0x80 | (*code & 0x3F));
                i += 4;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return value;
}

}  // namespace velior::test
