#include <cstdlib>

#include "lang/language.h"

namespace velior {

Language SystemLanguage()
{
    return LanguageOfLocale(
        {std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")});
}

}  // namespace velior
