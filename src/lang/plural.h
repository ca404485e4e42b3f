#pragma once
// Plural forms by each language's rule, numbered as the catalogues' msgstr[n] are (gettext's
// Plural-Forms of the language). Russian and Ukrainian: 0 one (1, 21, 101), 1 few (2-4, 22-24),
// 2 many (0, 5-20, 25-30, 111); English: 0 one (1), 1 other.

#include <cstddef>
#include <cstdint>

#include "lang/language.h"

namespace velior {

std::size_t PluralFormCount(Language language);
std::size_t PluralForm(Language language, std::uint64_t count);

}  // namespace velior
