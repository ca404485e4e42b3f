#pragma once
// Qt's own texts (the buttons of the message boxes, the file dialog's words) and its numbers and
// dates in the program's language: Qt's translation of that language (qtbase_LANG.qm, Debian's
// qt6-translations-l10n), and the language's locale as the default. Without the translation
// installed, Qt's texts stay English and everything else works as before.

#include "lang/language.h"

namespace velior {

// Replaces the translation loaded for the language before; the application's windows are told
// (QEvent::LanguageChange) as Qt tells them of any translation.
void FollowLanguageInQt(Language language);

}  // namespace velior
