#pragma once
// The language of the windows: the one the user last chose in the "Язык / Мова / Language" menu,
// else the system's interface language (Russian unless that is Ukrainian or English). A choice
// takes effect at once, for every text shown after it, and is remembered for the next run.

#include "lang/language.h"
#include "settings/settings_store.h"

namespace velior {

// The menu's entry, in all three languages so that anyone finds it, and its items, each language
// by its own name.
inline constexpr char kLanguageMenuTitle[] = "Язык / Мова / Language";
struct LanguageItem {
    Language language;
    const char* name;  // UTF-8
};
inline constexpr LanguageItem kLanguageItems[] = {
    {Language::RUSSIAN, "Русский"},
    {Language::UKRAINIAN, "Українська"},
    {Language::ENGLISH, "English"},
};

// The language a window program starts in, given the system's.
Language StartLanguage(SettingsStore& settings, Language system);
// Makes StartLanguage, with the system's language, the language of every text; the one chosen.
Language StartInRememberedLanguage(SettingsStore& settings);
// The user's choice: the language of every text from now on, and of the next run.
void ChooseLanguage(SettingsStore& settings, Language language);

}  // namespace velior
