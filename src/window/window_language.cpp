/*
 * Puts the remembered language, or else the system's, into force, and sets and saves a new choice.
 */
#include "window/window_language.h"

#include "lang/translate.h"
#include "settings/remembered_choices.h"

namespace velior {

Language StartLanguage(SettingsStore& settings, Language system)
{
    return LoadLanguage(settings).value_or(system);
}

Language StartInRememberedLanguage(SettingsStore& settings)
{
    const Language language = StartLanguage(settings, SystemLanguage());
    // Not saved here, so without a choice the next run follows the system again.
    SetLanguage(language);
    return language;
}

void ChooseLanguage(SettingsStore& settings, Language language)
{
    SetLanguage(language);
    SaveLanguage(settings, language);
}

}  // namespace velior
