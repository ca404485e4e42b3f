/*
 * Strips the language option from the command line, so that the parsing after it never meets one.
 */
#include "cli/language_option.h"

#include <string_view>

#include "lang/translate.h"

namespace velior::cli {

LanguageChoice TakeLanguageOption(std::vector<std::string>& arguments)
{
    LanguageChoice choice{SystemLanguage(), std::nullopt};
    const std::string withValue = std::string(kLanguageOption) + "=";
    std::vector<std::string> kept;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        std::optional<std::string> value;
        if (arguments[at] == kLanguageOption) {
            // A --lang at the very end gets an empty value, which the length test below turns into
            // an error.
            value = at + 1 < arguments.size() ? arguments[++at] : std::string();
        } else if (arguments[at].starts_with(withValue)) {
            value = arguments[at].substr(withValue.size());
        } else {
            kept.push_back(arguments[at]);
            continue;
        }
        const std::optional<Language> language = value->size() == 2 ? ParseLanguage(*value) : std::nullopt;
        if (language) {
            choice.language = *language;
        } else {
            std::string text = Tr("--lang: ru, uk или en, а не «%1»");
            text.replace(text.find("%1"), 2, *value);
            // A later valid value does not clear this: "--lang=x --lang=en" still ends with an
            // error.
            choice.error = text;
        }
    }
    arguments = std::move(kept);
    return choice;
}

}  // namespace velior::cli
