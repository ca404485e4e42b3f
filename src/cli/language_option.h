#pragma once
// --lang ru|uk|en, anywhere on velior-cli's command line: the language of the run's texts, over the
// system's (the locale variables on Linux, the user's display language on Windows).

#include <optional>
#include <string>
#include <vector>

#include "lang/language.h"

namespace velior::cli {

inline constexpr char kLanguageOption[] = "--lang";

struct LanguageChoice {
    Language language = Language::RUSSIAN;
    std::optional<std::string> error;  // a --lang without a language, or one not spoken
};

// Takes every --lang X and --lang=X out of the arguments (the last one counts) and says the
// language chosen, the system's without one.
LanguageChoice TakeLanguageOption(std::vector<std::string>& arguments);

}  // namespace velior::cli
