// The records' writers on any values: the input is a list of fields, each ended by a NUL byte (the
// last by the input's end). A history.csv line of those fields must read back as one record of the
// same fields; each value as the journal writes it must hold no control character, stay on its
// line and read back as it was; the journal's entries keep their number of lines whatever values
// they carry.

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "support/records_read_back.h"
#include "write/journal_format.h"

namespace {

std::size_t LineCount(std::string_view text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velior;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> fields;
    for (std::size_t at = 0;;) {
        const std::size_t end = std::min(input.find('\0', at), input.size());
        fields.emplace_back(input.substr(at, end - at));
        if (end == input.size()) break;
        at = end + 1;
    }

    const std::optional<test::CsvRecords> records = test::ReadCsv(CsvLine(fields));
    fuzz::Require(records && records->size() == 1 && records->front() == fields);

    for (const std::string& field : fields) {
        const std::string written = JournalField(field);
        fuzz::Require(test::ReadJournalField(written) == field);
        fuzz::Require(LineCount(NoteText(std::chrono::milliseconds(1), field)) == 1);
    }
    const std::string& name = fields.front();
    const std::string& text = fields.back();
    fuzz::Require(LineCount(JournalEndText(std::chrono::milliseconds(1), name, text)) == 3);
    WriteStart start;
    start.line.port = name;
    start.device = text;
    const std::string startText = WriteStartText(start);
    WriteStart plain;
    plain.line.port = "COM1";
    fuzz::Require(LineCount(startText) == LineCount(WriteStartText(plain)));
    fuzz::Require(LineCount(SearchStartText({fields, {}, {}, 0})) == LineCount(SearchStartText({{"COM1"}, {}, {}, 0})));

    // Windows' form: every line ends with CRLF, none with LF alone.
    const std::string windows = InTextForm(startText, {kUtf8ByteOrderMark, "\r\n"});
    for (std::size_t at = windows.find('\n'); at != std::string::npos; at = windows.find('\n', at + 1))
        fuzz::Require(at > 0 && windows[at - 1] == '\r');
    return 0;
}
