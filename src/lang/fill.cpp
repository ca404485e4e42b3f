#include "lang/fill.h"

#include <span>
#include <vector>

namespace velior {
namespace {

std::string FillFrom(std::string_view text, std::span<const std::string_view> values)
{
    std::string filled;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::size_t index = at + 1 < text.size() ? static_cast<std::size_t>(text[at + 1] - '1') : values.size();
        if (text[at] == '%' && index < values.size()) {
            filled += values[index];
            ++at;
        } else {
            filled += text[at];
        }
    }
    return filled;
}

}  // namespace

std::string Fill(std::string_view text, std::initializer_list<std::string_view> values)
{
    return FillFrom(text, {values.begin(), values.size()});
}

std::string Fill(std::string_view text, std::initializer_list<std::uint64_t> numbers)
{
    std::vector<std::string> written;
    for (const std::uint64_t number : numbers) written.push_back(std::to_string(number));
    const std::vector<std::string_view> values(written.begin(), written.end());
    return FillFrom(text, values);
}

}  // namespace velior
