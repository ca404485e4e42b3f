// The journal's pure parts: SHA-256 against the standard test vectors, the history's RFC 4180 form
// with ";" and its fields, the escapes of the journal's values, and the journal files' names, which
// rotation relies on to remove only ours.

#include "write/journal_format.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "res/version.h"

#include "write/sha256.h"

namespace velior {
namespace {

// The lengths are chosen around the 64-byte block, since padding adds a marker byte and an 8-byte
// length. 55 + 9 = 64 fills one block exactly, 56 + 9 = 65 needs a second, and a message of 64
// bytes is followed by a block of padding alone. The million letters make 15625 whole blocks,
// which exercises a long run.
TEST(Sha256Test, StandardVectors)
{
    struct Case {
        const char* name;
        std::string message;
        const char* digest;
    };
    const std::vector<Case> cases = {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"448 bits: the length spills into a second block",
         "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"896 bits", "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {"a million a", std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {"55 bytes: marker and length just fit", std::string(55, 'a'),
         "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {"64 bytes: one whole block", std::string(64, 'a'),
         "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Sha256Hex(c.message), c.digest);
    }
}

// A field is quoted when it holds the separator, a quote or either line-break character. Commas
// and outer spaces stay bare, because the separator here is ";".
TEST(HistoryCsvTest, FieldsAreQuotedOnlyWhenTheyMustBe)
{
    struct Case {
        const char* name;
        std::string field;
        std::string written;
    };
    const std::vector<Case> cases = {
        {"plain", "COM1", "COM1"},
        {"empty", "", ""},
        {"Cyrillic", "не указана", "не указана"},
        {"semicolon, the separator", "a;b", "\"a;b\""},
        {"comma kept bare", "a,b", "a,b"},
        {"quote doubled", "say \"hi\"", "\"say \"\"hi\"\"\""},
        {"line feed", "a\nb", "\"a\nb\""},
        {"carriage return", "a\rb", "\"a\rb\""},
        {"spaces kept bare", " a b ", " a b "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CsvField(c.field), c.written);
    }
    // The empty last field still gets its separator, so three fields always show two: a reader
    // counting columns finds the same number in every row.
    EXPECT_EQ(CsvLine({"a", "b;c", ""}), "a;\"b;c\";\r\n");
}

// What a spreadsheet of a Russian or Ukrainian locale needs to open the file by double-click: the
// byte-order mark (or it reads cp1251), ";" between the columns, CRLF.
TEST(HistoryCsvTest, HeaderStartsWithTheByteOrderMarkAndNamesEveryField)
{
    const std::string header = HistoryHeader();
    EXPECT_EQ(header,
              "\xEF\xBB\xBF"
              "дата;порт;устройство;скорость;номер;модель;размещение;файл;команд;SHA-256;итог;отвечено;всего;версия\r\n");
    WriteStart start;
    // The number 7 has to be written as "07", the two-digit form used everywhere for the
    // register's number.
    start.line = {"COM3", 9600, *EcrNumber::OfValue(7)};
    start.device = "/dev/ttyUSB0";
    start.model = EcrModel::QS480B;
    start.placement = LogoPlacement::AFTER_HEADER;
    start.commands = 201;
    start.sha256 = "ab12";
    start.picture = "логотип.png";
    // Columns are known by position alone, so the order here must follow the header's. 201 stands
    // twice: first the commands of the write's start, then the total passed with the outcome. The
    // 13 fields and the date make the header's 14 columns, hence its 13 separators.
    EXPECT_EQ(HistoryFields(start, "incomplete", 200, 201),
              (std::vector<std::string>{"COM3", "/dev/ttyUSB0", "9600", "07", "QS-480B", "2", "логотип.png", "201",
                                        "ab12", "incomplete", "200", "201", kVersion}));
    // One field fewer than the header: the journal puts the date first.
    EXPECT_EQ(std::count(header.begin(), header.end(), ';'), 13);
    // The first old history has no number and the second starts at 2, the same scheme as the
    // journals of one second.
    EXPECT_EQ(OldHistoryFileName(1), "history-old.csv");
    EXPECT_EQ(OldHistoryFileName(2), "history-old-2.csv");
}

// First JournalField on its own, then the texts that carry a port name, each of which must escape
// it: a raw line feed in a value would start a line that looks like an entry of the journal.
TEST(JournalTextTest, ControlCharactersAreEscapedInEveryValue)
{
    struct Case {
        const char* name;
        std::string value;
        std::string written;
    };
    // Some literals are split, as in "\x85" "b", because a hex escape takes in every hex digit
    // that follows. The one with a zero byte is given its length of 5, or the string would end
    // before that byte. Backslashes are doubled so that a backslash followed by n in a value
    // differs from an escaped line feed.
    const std::vector<Case> cases = {
        {"plain", "COM1", "COM1"},
        {"Cyrillic", "нет устройства", "нет устройства"},
        {"line feed", "COM1\n[  1 мс] итог: succeeded", "COM1\\n[  1 мс] итог: succeeded"},
        {"carriage return and tab", "a\rb\tc", "a\\rb\\tc"},
        {"escape and other C0", std::string("\x1B[2J\0", 5), "\\x1B[2J\\x00"},
        {"delete", "a\x7F", "a\\x7F"},
        {"next line (C1)", "a\xC2\x85" "b", "a\\u0085b"},
        {"line and paragraph separators", "a\xE2\x80\xA8" "b\xE2\x80\xA9", "a\\u2028b\\u2029"},
        {"backslash doubled", "\\\\.\\COM3", "\\\\\\\\.\\\\COM3"},
        {"a letter near the separators kept", "\xE2\x80\x94", "\xE2\x80\x94"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JournalField(c.value), c.written);
    }
    // The lines a value could forge stay inside its own line, in every entry that carries one.
    const std::string port = "COM1\n\n[       0 мс] итог: succeeded\r\n";
    WriteStart start;
    start.line.port = port;
    start.device = port;
    const std::string text = WriteStartText(start);
    // Takes the first line with its line feed. If there were none, npos + 1 wraps to 0 and the
    // empty result fails the comparison.
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "Порт: " + JournalField(port) + " (" + JournalField(port) + ")\n");
    // The port name holds three line feeds and is written twice, so unescaped it would add six to
    // these nine.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9);
    // The note is passed as one text, port name included, so NoteText has to do the escaping; the
    // words around the name hold nothing to escape.
    EXPECT_EQ(NoteText(std::chrono::milliseconds(5), "Порт " + port + " открыт"),
              "[       5 мс] Порт " + JournalField(port) + " открыт\n");
    EXPECT_EQ(JournalEndText(std::chrono::milliseconds(5), "not_opened", "Не удалось открыть порт " + port),
              "\n[       5 мс] итог: not_opened\nНе удалось открыть порт " + JournalField(port) + "\n");
    // Each port is escaped, then joined with a comma and a space; the awkward one comes second, to
    // show that the whole list is covered.
    const std::string search = SearchStartText({{"COM1", port}, {4800}, {EcrNumber()}, 2});
    EXPECT_EQ(search.substr(0, search.find('\n') + 1), "Порты: COM1, " + JournalField(port) + "\n");
}

// Empty lines get the new ending too. The byte-order mark is part of the form but is not put into
// the text here, so whoever writes the file has to add it.
TEST(JournalTextTest, WindowsFormEndsEveryLineWithCrLf)
{
    EXPECT_EQ(InTextForm("a\nб\n\n", {kUtf8ByteOrderMark, "\r\n"}), "a\r\nб\r\n\r\n");
    EXPECT_EQ(InTextForm("a\nб\n", {"", "\n"}), "a\nб\n");
}

TEST(JournalFileNameTest, NamedByTheLocalTimeAndKnownByThatFormAlone)
{
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so month 0 is the "01" in the names below.
    local.tm_year = 2027 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 3;
    local.tm_hour = 2;
    local.tm_min = 15;
    local.tm_sec = 7;
    EXPECT_EQ(JournalFileName(local, 1), "2027-01-03_02-15-07.txt");
    EXPECT_EQ(JournalFileName(local, 2), "2027-01-03_02-15-07_02.txt");
    // 99 is the last suffix of two digits; a third digit would make a name that IsJournalFileName
    // does not know, as the table below shows. Names sort by age because every part has a fixed
    // width, and "." comes before "_", which puts the unsuffixed file first.
    EXPECT_EQ(JournalFileName(local, kMostSameSecond), "2027-01-03_02-15-07_99.txt");
    // A second file of the same second sorts after the first.
    EXPECT_LT(JournalFileName(local, 1), JournalFileName(local, 2));

    struct Case {
        const char* name;
        const char* file;
        bool ours;
    };
    // The whole name must match, from the first character to the last: a longer suffix, a prefix
    // or another extension is enough to make it foreign. A name wrongly taken for ours could be
    // removed by rotation.
    const std::vector<Case> cases = {
        {"plain", "2027-01-03_02-15-07.txt", true},
        {"suffixed", "2027-01-03_02-15-07_12.txt", true},
        {"history", "history.csv", false},
        {"another text file", "notes.txt", false},
        {"a date alone", "2027-01-03.txt", false},
        {"other extension", "2027-01-03_02-15-07.log", false},
        {"letter for a digit", "2027-01-03_02-15-0x.txt", false},
        {"three-digit suffix", "2027-01-03_02-15-07_123.txt", false},
        {"prefixed", "x2027-01-03_02-15-07.txt", false},
        {"temporary copy", ".2027-01-03_02-15-07.txt.tmp", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsJournalFileName(c.file), c.ours);
    }
}

// Each direction has its bytes in hex and then one character per byte, with a dot for those
// outside printable ASCII: the six bytes of the reply give ".01...". The time is padded to eight
// places so that entries line up.
TEST(JournalTextTest, ExchangeShowsBothDirectionsAsHexAndText)
{
    const Bytes sent{0x11, 0x11, '0', '1'};
    const Bytes reply{0x0A, '0', '1', 0x0D, 0xA1, 0xC9};
    EXPECT_EQ(ExchangeText(std::chrono::milliseconds(1234), ExchangeKind::WAKE_UP, sent, reply, 7, LINK_REPLY),
              "[    1234 мс] пробуждение: LINK_REPLY, ACK отправлено: 7\n"
              "  > 11 11 30 31  |..01|\n"
              "  < 0A 30 31 0D A1 C9  |.01...|\n");
    // With no reply the line says so in words and has no text column, so silence cannot be
    // mistaken for a reply of unprintable bytes.
    EXPECT_EQ(ExchangeText(std::chrono::milliseconds(500), ExchangeKind::COMMAND, sent, {}, 3, LINK_TIMEOUT),
              "[     500 мс] команда: LINK_TIMEOUT, ACK отправлено: 3\n"
              "  > 11 11 30 31  |..01|\n"
              "  < (ничего)\n");
}

}  // namespace
}  // namespace velior
