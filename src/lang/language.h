#pragma once
// The languages Velior speaks and how one is chosen from the system's settings. Russian is the
// language its texts are written in; Ukrainian and English are translations of it.

#include <optional>
#include <string_view>

namespace velior {

enum class Language { RUSSIAN, UKRAINIAN, ENGLISH };

inline constexpr Language kLanguages[] = {Language::RUSSIAN, Language::UKRAINIAN, Language::ENGLISH};

// "ru", "uk" or "en", also as the start of a locale name ("uk_UA.UTF-8", "en-GB", "ru_RU@euro");
// nullopt for any other language.
std::optional<Language> ParseLanguage(std::string_view name);

// "ru", "uk", "en".
std::string_view LanguageCode(Language language);

// The locale variables as the system passes them; null for one not set.
struct LocaleVariables {
    const char* language = nullptr;    // LANGUAGE: preferences, separated by ':'
    const char* lcAll = nullptr;       // LC_ALL
    const char* lcMessages = nullptr;  // LC_MESSAGES
    const char* lang = nullptr;        // LANG
};

// The language of messages by gettext's rule: the locale is the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty; unless it is "C" or "POSIX", the first entry of LANGUAGE that Velior
// speaks comes before it. Russian when neither names Ukrainian or English.
Language LanguageOfLocale(const LocaleVariables& variables);

// The user's interface language (Linux: the locale variables; Windows: the user's display
// language), Russian when it is neither Ukrainian nor English.
Language SystemLanguage();

}  // namespace velior
