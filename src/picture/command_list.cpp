/*
 * Builds the texts of a logo write by appending fields to a small fixed buffer, one fresh builder
 * for each command. The model decides both the header's layout and the table number in the rows; a
 * height of 0 leaves the header alone.
 */
#include "picture/command_list.h"

#include <array>
#include <charconv>

namespace velior {
namespace {

// The longest row command: "W139;200;" and 24 times "255;".
constexpr std::size_t kMaxRowText = 16 + 4 * kLogoRowBytes;

// Text doesn't check for room: a command must fit kMaxRowText. The longest row takes 9 + 24 x 4 =
// 105 characters.
class TextBuilder {
public:
    TextBuilder() = default;
    TextBuilder(const TextBuilder&) = delete;  // end points into this object's own buffer
    TextBuilder& operator=(const TextBuilder&) = delete;

    TextBuilder& Text(std::string_view text)
    {
        for (char c : text) *end++ = c;
        return *this;
    }
    TextBuilder& Field(int value)
    {
        // to_chars adds no terminator; its ptr is one past the last digit, where the separator
        // goes.
        end = std::to_chars(end, buffer.data() + buffer.size(), value).ptr;
        *end++ = ';';
        return *this;
    }
    std::string Take() const { return std::string(buffer.data(), static_cast<std::size_t>(end - buffer.data())); }

private:
    std::array<char, kMaxRowText> buffer;
    char* end = buffer.data();
};

}  // namespace

CommandList BuildCommandList(const LogoArea& area, EcrModel model, LogoPlacement placement)
{
    const int height = area.DisplayHeight();
    CommandList list;
    list.reserve(static_cast<std::size_t>(height) + 1);

    TextBuilder header;
    // Placement and height are fields 3 and 4 for QS480A, 8 and 9 otherwise; empty fields hold the
    // other places.
    if (model == EcrModel::QS480A)
        header.Text("W5;1;").Field(static_cast<int>(placement)).Field(height).Text(";;;;;;");
    else
        header.Text("W5;1;;;;;;").Field(static_cast<int>(placement)).Field(height).Text(";");
    list.push_back(header.Take());

    const int table = RowTable(model);
    for (int y = 0; y < height; ++y) {
        TextBuilder row;
        row.Text("W").Field(table).Field(y + 1);
        for (std::uint8_t byte : area.Row(y)) row.Field(byte);
        list.push_back(row.Take());
    }
    return list;
}

}  // namespace velior
