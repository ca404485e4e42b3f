#include <windows.h>

#include "lang/language.h"

namespace velior {

Language SystemLanguage()
{
    switch (PRIMARYLANGID(GetUserDefaultUILanguage())) {
        case LANG_UKRAINIAN:
            return Language::UKRAINIAN;
        case LANG_ENGLISH:
            return Language::ENGLISH;
        default:
            return Language::RUSSIAN;
    }
}

}  // namespace velior
