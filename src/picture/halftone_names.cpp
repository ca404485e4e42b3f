/*
 * Searches kHalftoneNames from the front, by exact, case-sensitive option word or by method.
 */
#include "picture/halftone_names.h"

namespace velior {

std::optional<Halftone> HalftoneFromOption(std::string_view option)
{
    for (const HalftoneName& name : kHalftoneNames) {
        if (name.option == option) return name.method;
    }
    return std::nullopt;
}

std::size_t HalftoneEntry(Halftone method)
{
    for (std::size_t i = 0; i < kHalftoneNames.size(); ++i) {
        if (kHalftoneNames[i].method == method) return i;
    }
    // A method absent from the table gets 0, the entry of Halftone::NONE.
    return 0;
}

}  // namespace velior
