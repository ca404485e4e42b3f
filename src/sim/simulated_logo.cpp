/*
 * Builds a dot picture from command texts and shows it as text. ApplyCommand splits a text into
 * fields and picks ApplyHeader or ApplyRow by table number; both check everything before they
 * change the logo, so a refused text leaves it as it was. RenderTextArt reads the picture only
 * through Width, Height and Dot, which is how missing rows and short rows come out white.
 * DescribeWrite sums up one write with its logo. The fields are views into the command text and
 * must not outlive it.
 */
#include "sim/simulated_logo.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "lang/fill.h"
#include "lang/translate.h"

namespace velior::sim {
namespace {

constexpr int kHeaderTable = 5;
constexpr int kHeaderRow = 1;
constexpr std::size_t kHeaderFields = 8;
constexpr std::size_t kMaxNumberDigits = 9;  // keeps every number inside int
constexpr int kMaxByte = 255;
constexpr int kBitsPerByte = 8;

std::optional<int> ParseNumber(std::string_view text)
{
    // Nine digits give at most 999999999, so the sum below cannot overflow a 32-bit int. Empty
    // fields count as no number, not as 0, which the header check relies on.
    if (text.empty() || text.size() > kMaxNumberDigits) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "W" followed by fields that each end with ';'. Empty when the text is not of that form.
std::vector<std::string_view> SplitFields(std::string_view text)
{
    std::vector<std::string_view> fields;
    // With the final ';' checked here, the find in the loop succeeds each time and end + 1 stays
    // within the text. Empty fields are kept: "W5;;" gives "5" and "".
    if (text.size() < 2 || text.front() != 'W' || text.back() != ';') return fields;
    text.remove_prefix(1);
    while (!text.empty()) {
        const std::size_t end = text.find(';');
        fields.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return fields;
}

// Both ends are inclusive, and last must be below fields.size(); ApplyHeader checks the size
// first.
bool AllEmpty(const std::vector<std::string_view>& fields, std::size_t first, std::size_t last)
{
    for (std::size_t i = first; i <= last; ++i)
        if (!fields[i].empty()) return false;
    return true;
}

bool ApplyHeader(const std::vector<std::string_view>& fields, SimulatedLogo& logo)
{
    // fields[0] and [1] are table and row; the eight header fields follow as 2 to 9.
    if (fields.size() != 2 + kHeaderFields) return false;
    std::optional<int> placement;
    std::optional<int> height;
    HeaderLayout layout = HeaderLayout::None;
    // The layout is told by which fields are empty. "W5;1;2;120;;;;;;;" has fields 4 to 9 empty,
    // so placement is 2 and height 120; in the other layout the same numbers stand in fields 7 and
    // 8. A header with all eight fields empty lands in the first branch and is refused below, as
    // it has no numbers.
    if (AllEmpty(fields, 4, 9)) {
        layout = HeaderLayout::ModelA;
        placement = ParseNumber(fields[2]);
        height = ParseNumber(fields[3]);
    } else if (AllEmpty(fields, 2, 6) && fields[9].empty()) {
        layout = HeaderLayout::ModelB;
        placement = ParseNumber(fields[7]);
        height = ParseNumber(fields[8]);
    }
    if (!placement || !height || *height > kMaxLogoHeight) return false;
    // Clears rows, row table and the mixed flag along with the old header, so rows that came
    // before a header are lost, even within one write.
    logo = SimulatedLogo{};
    logo.layout = layout;
    logo.placement = *placement;
    logo.height = *height;
    return true;
}

bool ApplyRow(int table, const std::vector<std::string_view>& fields, SimulatedLogo& logo)
{
    // Reading fields[1] and subtracting 2 below rely on ApplyCommand having checked that there are
    // at least two fields.
    const std::optional<int> row = ParseNumber(fields[1]);
    if (!row || *row < 1 || *row > kMaxLogoHeight) return false;
    // Gathered apart from the logo, so a bad value halfway leaves the stored row whole.
    // "W136;3;255;1;" makes row 3 the bytes 255 and 1; "W136;3;" stores an empty row, which is
    // white but counts as received.
    Bytes bytes;
    bytes.reserve(fields.size() - 2);
    for (std::size_t i = 2; i < fields.size(); ++i) {
        const std::optional<int> value = ParseNumber(fields[i]);
        if (!value || *value > kMaxByte) return false;
        bytes.push_back(static_cast<std::uint8_t>(*value));
    }
    // The first row fixes the table; a later row from the other table is still stored and only
    // sets the flag.
    if (logo.rowTable == 0)
        logo.rowTable = table;
    else if (logo.rowTable != table)
        logo.mixedTables = true;
    logo.rows[*row] = std::move(bytes);
    return true;
}

}  // namespace

int SimulatedLogo::Width() const
{
    std::size_t widest = 0;
    for (const auto& [row, bytes] : rows) widest = std::max(widest, bytes.size());
    // 24 bytes fill the 192 printed dots; a row of 25 bytes widens the logo to 200.
    return std::max(kPrintWidth, static_cast<int>(widest) * kBitsPerByte);
}

int SimulatedLogo::Height() const
{
    // The map is ordered by row number, so its last key is the highest row: a header height of 100
    // with row 120 received gives 120.
    return rows.empty() ? height : std::max(height, rows.rbegin()->first);
}

bool SimulatedLogo::Dot(int x, int y) const
{
    // Callers count rows from 0 and the map from 1. A column past the row's own bytes is white
    // too, as rows may differ in length.
    const auto row = rows.find(y + 1);
    if (row == rows.end() || x < 0) return false;
    const std::size_t index = static_cast<std::size_t>(x / kBitsPerByte);
    if (index >= row->second.size()) return false;
    // For x = 10 the index is 1 and the mask 0x80 >> 2 = 0x20, the third dot from the left in the
    // second byte.
    return (row->second[index] & (0x80u >> (x % kBitsPerByte))) != 0;
}

CommandKind ApplyCommand(const std::string& text, SimulatedLogo& logo)
{
    const std::vector<std::string_view> fields = SplitFields(text);
    if (fields.size() < 2) return CommandKind::Other;
    const std::optional<int> table = ParseNumber(fields[0]);
    if (!table) return CommandKind::Other;
    // An unreadable row field yields nullopt, which does not equal kHeaderRow, so the text falls
    // through to Other.
    if (*table == kHeaderTable && ParseNumber(fields[1]) == kHeaderRow)
        return ApplyHeader(fields, logo) ? CommandKind::Header : CommandKind::Other;
    if (*table == kRowTableA || *table == kRowTableB)
        return ApplyRow(*table, fields, logo) ? CommandKind::Row : CommandKind::Other;
    return CommandKind::Other;
}

std::string RenderTextArt(const SimulatedLogo& logo)
{
    // A cell holds the dots of two columns and two rows, so the printed width of 192 dots takes 96
    // columns of a terminal. Indexed by the black dots: upper left 8, upper right 4, lower left 2,
    // lower right 1.
    static constexpr std::string_view kCells[16] = {" ", "▗", "▖", "▄", "▝", "▐", "▞", "▟",
                                                    "▘", "▚", "▌", "▙", "▀", "▜", "▛", "█"};
    const int width = logo.Width();
    const int height = logo.Height();
    std::string art;
    // A block character takes three bytes in UTF-8, and each line adds a newline. The extra line
    // covers an odd height: 3 rows make 2 lines, the lower half of the last one white. For 192 by
    // 200 dots this reserves 289 * 101 = 29189 bytes.
    art.reserve(static_cast<std::size_t>((width / 2 * 3 + 1) * (height / 2 + 1)));
    for (int y = 0; y < height; y += 2) {
        for (int x = 0; x < width; x += 2) {
            // Upper left and lower right black give 8 | 1 = 9, the cell "▚".
            const int cell = (logo.Dot(x, y) ? 8 : 0) | (logo.Dot(x + 1, y) ? 4 : 0) | (logo.Dot(x, y + 1) ? 2 : 0) |
                             (logo.Dot(x + 1, y + 1) ? 1 : 0);
            art += kCells[cell];
        }
        art += '\n';
    }
    return art;
}

std::string DescribeWrite(const ReceivedWrite& write)
{
    const SimulatedLogo& logo = write.logo;
    const char* header = "";
    switch (logo.layout) {
        case HeaderLayout::ModelA:
            header = Tr("заголовок QS-480A");
            break;
        case HeaderLayout::ModelB:
            header = Tr("заголовок QS-480B");
            break;
        case HeaderLayout::None:
            header = Tr("без заголовка");
            break;
    }
    std::string text = Fill(Tr("Запись окончена: %1"), {header});
    if (logo.layout != HeaderLayout::None) text += Fill(Tr(", размещение %1"), {std::to_string(logo.placement)});
    // Uses the height from the header, not Height(), so without a header the total reads 0 even
    // when rows came.
    text += Fill(Tr(", строк получено %1 из %2"), {std::to_string(logo.rows.size()), std::to_string(logo.height)});
    if (logo.rowTable != 0) text += Fill(Tr(" (таблица %1)"), {std::to_string(logo.rowTable)});
    text += Fill(Tr("; команд принято %1, отклонено %2, без ответа %3; пробуждений %4."),
                 {std::to_string(write.commandsAnswered), std::to_string(write.commandsRefused),
                  std::to_string(write.commandsUnanswered), std::to_string(write.wakeUps)});

    // 0 means there is no header to compare with, which turns the mismatch warning off.
    const int expectedTable = logo.layout == HeaderLayout::ModelA   ? kRowTableA
                              : logo.layout == HeaderLayout::ModelB ? kRowTableB
                                                                    : 0;
    // Mixed tables are reported first, since rowTable then names only the table of the first row;
    // at most one warning is added.
    if (logo.mixedTables)
        text += std::string(" ") + Tr("Внимание: строки пришли в таблицах 136 и 139.");
    else if (expectedTable != 0 && logo.rowTable != 0 && logo.rowTable != expectedTable)
        text += ' ' + Fill(Tr("Внимание: таблица строк %1 не подходит к заголовку."), {std::to_string(logo.rowTable)});
    return text;
}

}  // namespace velior::sim
