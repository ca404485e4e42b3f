// Whether history.csv shows a register already holding a command list: the lines as the journal
// writes them, read back.

#include <gtest/gtest.h>

#include "write/journal_format.h"
#include "write/last_write.h"

namespace velior {
namespace {

// SameListWrittenAt is asked about kList in each check, so a line written with kOther must never
// yield a date.
constexpr char kList[] = "aa11";
constexpr char kOther[] = "bb22";

// What varies from one history line to the next; History fills the other columns with the same
// values for each line.
struct Written {
    std::string date;
    std::string port;
    std::string device;
    std::string ecr;
    std::string sha256;
    std::string outcome;
};

// Builds the file's text through HistoryHeader, HistoryFields and CsvLine, so a change in the
// journal's form reaches these tests by itself. With no lines the result is the header alone. The
// number in `ecr` must be one that Parse accepts, as its result is dereferenced unchecked.
std::string History(const std::vector<Written>& lines)
{
    std::string text = HistoryHeader();
    for (const Written& w : lines) {
        WriteStart start;
        start.line.port = w.port;
        start.line.ecr = *EcrNumber::Parse(w.ecr);
        start.device = w.device;
        start.sha256 = w.sha256;
        start.commands = 3;
        // The picture's column comes before those of the SHA-256 and the outcome, so a reader
        // splitting at every ";" would look for both in the wrong place.
        start.picture = "logo; \"new\".png";  // quoted in the file
        std::vector<std::string> fields{w.date};
        // The counts are 3 and 3 even for a failed write, which leaves the outcome's text alone to
        // tell a failure from a success.
        const std::vector<std::string> rest = HistoryFields(start, w.outcome, 3, 3);
        fields.insert(fields.end(), rest.begin(), rest.end());
        text += CsvLine(fields);
    }
    return text;
}

// Lines are in file order, oldest first. A failed or stopped write cancels an earlier success even
// with the same list, while not_opened does not, since nothing reached the register. That line
// also names another device text, "нет устройства", and still must not hide the success.
TEST(LastWriteTest, TheListCountsAsWrittenOnlyAfterTheRegistersLastWriteSucceededWithIt)
{
    const RegisterAddress com1{"COM1", "/dev/ttyUSB0", *EcrNumber::Parse("01")};
    const Written ok{"2027-01-01 10:00:00", "COM1", "/dev/ttyUSB0", "01", kList, "succeeded"};
    struct Case {
        const char* name;
        std::vector<Written> lines;
        RegisterAddress address;
        // The date of the line that counts, or nullopt when the list must not be taken as written.
        std::optional<std::string> writtenAt;
    };
    // An address matches by device as well as by name: "/dev/ttyUSB0" finds the line written as
    // COM1. COM2 with no device finds nothing, so a missing device must not pass for a match.
    const std::vector<Case> cases = {
        {"no line", {}, com1, std::nullopt},
        {"a success with this list", {ok}, com1, ok.date},
        {"a success with another list", {{ok.date, "COM1", "/dev/ttyUSB0", "01", kOther, "succeeded"}}, com1,
         std::nullopt},
        {"a failure after the success", {ok, {"2027-01-02 10:00:00", "COM1", "/dev/ttyUSB0", "01", kList, "incomplete"}},
         com1, std::nullopt},
        {"a stop after the success", {ok, {"2027-01-02 10:00:00", "COM1", "/dev/ttyUSB0", "01", kList, "stopped"}},
         com1, std::nullopt},
        {"a port not opened after the success passed over",
         {ok, {"2027-01-02 10:00:00", "COM1", "нет устройства", "01", kOther, "not_opened"}}, com1, ok.date},
        {"a success after a failure", {{"2027-01-01 09:00:00", "COM1", "/dev/ttyUSB0", "01", kList, "timed_out"}, ok},
         com1, ok.date},
        {"the last of two successes counts",
         {ok, {"2027-01-02 10:00:00", "COM1", "/dev/ttyUSB0", "01", kOther, "succeeded"}}, com1, std::nullopt},
        {"another number", {ok}, {"COM1", "/dev/ttyUSB0", *EcrNumber::Parse("02")}, std::nullopt},
        {"another register's later write leaves this one's",
         {ok, {"2027-01-02 10:00:00", "COM2", "/dev/ttyUSB1", "01", kOther, "succeeded"},
          {"2027-01-02 11:00:00", "COM1", "/dev/ttyUSB0", "02", kOther, "succeeded"}},
         com1, ok.date},
        {"the same adapter under its path", {ok}, {"/dev/ttyUSB0", "/dev/ttyUSB0", *EcrNumber::Parse("01")}, ok.date},
        {"another port on no device", {ok}, {"COM2", std::nullopt, *EcrNumber::Parse("01")}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SameListWrittenAt(History(c.lines), c.address, kList), c.writtenAt);
    }
}

TEST(LastWriteTest, AHistoryOfAnotherFormOrALineCutShortTellsNothing)
{
    const RegisterAddress com1{"COM1", "/dev/ttyUSB0", *EcrNumber::Parse("01")};
    const std::string whole = History({{"2027-01-01 10:00:00", "COM1", "/dev/ttyUSB0", "01", kList, "succeeded"}});
    // The whole text must give a date first; otherwise the refusals below could come from a wrong
    // address or list and would prove nothing about the damage.
    ASSERT_TRUE(SameListWrittenAt(whole, com1, kList));

    // An older form: no byte-order mark, other columns.
    EXPECT_FALSE(SameListWrittenAt("date,port,ecr,sha256,outcome\r\n2027-01-01,COM1,01,aa11,succeeded\r\n", com1, kList));
    // A line being written when the file was read: without its line end it is not a line yet.
    EXPECT_FALSE(SameListWrittenAt(whole.substr(0, whole.size() - 2), com1, kList));
    // A line of fewer fields, as a damaged file may hold.
    EXPECT_FALSE(SameListWrittenAt(HistoryHeader() + "2027-01-01 10:00:00;COM1;/dev/ttyUSB0;4800;01\r\n", com1, kList));
}

}  // namespace
}  // namespace velior
