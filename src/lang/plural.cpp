#include "lang/plural.h"

namespace velior {

std::size_t PluralFormCount(Language language)
{
    return language == Language::ENGLISH ? 2 : 3;
}

std::size_t PluralForm(Language language, std::uint64_t count)
{
    if (language == Language::ENGLISH) return count == 1 ? 0 : 1;
    const std::uint64_t units = count % 10, hundreds = count % 100;
    if (units == 1 && hundreds != 11) return 0;
    if (units >= 2 && units <= 4 && (hundreds < 10 || hundreds >= 20)) return 1;
    return 2;
}

}  // namespace velior
