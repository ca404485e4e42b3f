#include "lang/fill.h"

namespace velior {

std::string Fill(std::string_view text, std::initializer_list<std::string_view> values)
{
    std::string filled;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::size_t index = at + 1 < text.size() ? static_cast<std::size_t>(text[at + 1] - '1') : values.size();
        if (text[at] == '%' && index < values.size()) {
            filled += values.begin()[index];
            ++at;
        } else {
            filled += text[at];
        }
    }
    return filled;
}

}  // namespace velior
