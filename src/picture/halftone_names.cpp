/*
 * Finds the entry in kHalftoneNames whose option equals the word exactly, case included.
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

}  // namespace velior
