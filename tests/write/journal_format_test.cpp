// The journal's pure parts: SHA-256 against the standard test vectors, RFC 4180 quoting of the
// history's fields, and the journal files' names, which rotation relies on to remove only ours.

#include "write/journal_format.h"

#include <gtest/gtest.h>

#include "write/sha256.h"

namespace velior {
namespace {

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
        {"comma", "a,b", "\"a,b\""},
        {"quote doubled", "say \"hi\"", "\"say \"\"hi\"\"\""},
        {"line feed", "a\nb", "\"a\nb\""},
        {"carriage return", "a\rb", "\"a\rb\""},
        {"spaces kept bare", " a b ", " a b "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CsvField(c.field), c.written);
    }
    EXPECT_EQ(CsvLine({"a", "b,c", ""}), "a,\"b,c\",\r\n");
}

TEST(JournalFileNameTest, NamedByTheLocalTimeAndKnownByThatFormAlone)
{
    std::tm local{};
    local.tm_year = 2027 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 3;
    local.tm_hour = 2;
    local.tm_min = 15;
    local.tm_sec = 7;
    EXPECT_EQ(JournalFileName(local, 1), "2027-01-03_02-15-07.txt");
    EXPECT_EQ(JournalFileName(local, 2), "2027-01-03_02-15-07_02.txt");
    EXPECT_EQ(JournalFileName(local, kMostSameSecond), "2027-01-03_02-15-07_99.txt");
    // A second file of the same second sorts after the first.
    EXPECT_LT(JournalFileName(local, 1), JournalFileName(local, 2));

    struct Case {
        const char* name;
        const char* file;
        bool ours;
    };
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

TEST(JournalTextTest, ExchangeShowsBothDirectionsAsHexAndText)
{
    const Bytes sent{0x11, 0x11, '0', '1'};
    const Bytes reply{0x0A, '0', '1', 0x0D, 0xA1, 0xC9};
    EXPECT_EQ(ExchangeText(std::chrono::milliseconds(1234), ExchangeKind::WAKE_UP, sent, reply, 7, LINK_REPLY),
              "[    1234 мс] пробуждение: LINK_REPLY, ACK отправлено: 7\n"
              "  > 11 11 30 31  |..01|\n"
              "  < 0A 30 31 0D A1 C9  |.01...|\n");
    EXPECT_EQ(ExchangeText(std::chrono::milliseconds(500), ExchangeKind::COMMAND, sent, {}, 3, LINK_TIMEOUT),
              "[     500 мс] команда: LINK_TIMEOUT, ACK отправлено: 3\n"
              "  > 11 11 30 31  |..01|\n"
              "  < (ничего)\n");
}

}  // namespace
}  // namespace velior
