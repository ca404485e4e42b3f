#include "lang/language.h"

#include <cctype>
#include <string>

namespace velior {

std::optional<Language> ParseLanguage(std::string_view name)
{
    const std::size_t end = name.find_first_of("_-.@");
    std::string code(name.substr(0, end));
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Language language : kLanguages) {
        if (code == LanguageCode(language)) return language;
    }
    return std::nullopt;
}

std::string_view LanguageCode(Language language)
{
    switch (language) {
        case Language::UKRAINIAN:
            return "uk";
        case Language::ENGLISH:
            return "en";
        case Language::RUSSIAN:
            break;
    }
    return "ru";
}

Language LanguageOfLocale(const LocaleVariables& variables)
{
    std::string_view locale;
    for (const char* value : {variables.lcAll, variables.lcMessages, variables.lang}) {
        if (value && *value) {
            locale = value;
            break;
        }
    }
    // gettext itself ignores LANGUAGE under the C locale, so that scripts get the untranslated texts;
    // for Velior those are the Russian ones.
    if (locale.empty() || locale == "C" || locale.starts_with("C.") || locale == "POSIX") return Language::RUSSIAN;
    if (variables.language) {
        std::string_view preferences = variables.language;
        while (!preferences.empty()) {
            const std::size_t colon = preferences.find(':');
            if (const std::optional<Language> language = ParseLanguage(preferences.substr(0, colon))) return *language;
            if (colon == std::string_view::npos) break;
            preferences.remove_prefix(colon + 1);
        }
    }
    return ParseLanguage(locale).value_or(Language::RUSSIAN);
}

}  // namespace velior
