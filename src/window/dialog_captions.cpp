#include "window/dialog_captions.h"

#include <string_view>

#include "lang/translate.h"
#include "res/program.h"

namespace velior {

std::string ShownCaption(const char* caption)
{
    // An empty caption is the program's to fill: no catalogue holds the empty text.
    if (*caption == '\0') return {};
    const std::string_view translated = Tr(caption);
    std::string shown;
    for (std::size_t i = 0; i < translated.size(); ++i) {
        if (translated[i] == '%' && i + 1 < translated.size() && (translated[i + 1] == '1' || translated[i + 1] == '2')) {
            shown += translated[i + 1] == '1' ? VELIOR_PROGRAM_NAME : VELIOR_SHORT_VERSION;
            ++i;
        } else {
            shown += translated[i];
        }
    }
    return shown;
}

}  // namespace velior
