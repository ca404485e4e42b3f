#include "window/dialog_captions.h"

#include <string_view>

#include "lang/translate.h"
#include "res/program.h"

namespace velior {
namespace {

// The text with each %1 and %2 replaced.
std::string Filled(std::string_view text, std::string_view first, std::string_view second)
{
    std::string filled;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
            filled += text[i + 1] == '1' ? first : second;
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

}  // namespace

std::string ShownCaption(const char* caption)
{
    // An empty caption is the program's to fill: no catalogue holds the empty text.
    if (*caption == '\0') return {};
    return Filled(Tr(caption), VELIOR_PROGRAM_NAME, VELIOR_SHORT_VERSION);
}

std::string ShownFilterLabel(const PictureFilter& filter)
{
    if (filter.text == nullptr) return filter.label;
    return Filled(Tr(filter.text), filter.patterns, "");
}

}  // namespace velior
