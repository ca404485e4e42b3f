#pragma once
// The halftone methods as the user sees them: the label in the windows' drop-down list and the name
// velior-cli takes after --dither. One list, in the order the windows show it, so that both windows
// and velior-cli's help name the methods alike.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "lang/translate.h"
#include "picture/dither.h"

namespace velior {

struct HalftoneName {
    Halftone method;
    std::string_view option;  // velior-cli: --dither OPTION
    std::string_view label;   // the windows' list, UTF-8, as the catalogues have it (a literal: ends in NUL)
};

inline constexpr std::array<HalftoneName, 4> kHalftoneNames{{
    {Halftone::NONE, "none", N_("Без полутонов")},
    {Halftone::FLOYD_STEINBERG, "fs", N_("Флойд–Стейнберг")},
    {Halftone::ATKINSON, "atkinson", N_("Аткинсон")},
    {Halftone::ORDERED, "ordered", N_("Упорядоченный")},
}};

// The method velior-cli names so; nullopt for any other word.
std::optional<Halftone> HalftoneFromOption(std::string_view option);
// The method's place in kHalftoneNames, the windows' list.
std::size_t HalftoneEntry(Halftone method);

}  // namespace velior
