#include "lang/translate.h"

#include <atomic>
#include <string>
#include <string_view>

#include "lang/catalogues.h"
#include "lang/mo_catalogue.h"
#include "lang/plural.h"

namespace velior {
namespace {

std::atomic<Language> current{Language::RUSSIAN};

const MoCatalogue& CatalogueOf(Language language)
{
    static const MoCatalogue russian(EmbeddedCatalogue(Language::RUSSIAN));
    static const MoCatalogue ukrainian(EmbeddedCatalogue(Language::UKRAINIAN));
    static const MoCatalogue english(EmbeddedCatalogue(Language::ENGLISH));
    switch (language) {
        case Language::UKRAINIAN:
            return ukrainian;
        case Language::ENGLISH:
            return english;
        case Language::RUSSIAN:
            break;
    }
    return russian;
}

}  // namespace

void SetLanguage(Language language)
{
    current.store(language, std::memory_order_relaxed);
}

Language CurrentLanguage()
{
    return current.load(std::memory_order_relaxed);
}

const char* Tr(const char* source)
{
    return TrIn(CurrentLanguage(), source);
}

const char* TrN(const char* singular, const char* plural, std::uint64_t count)
{
    return TrNIn(CurrentLanguage(), singular, plural, count);
}

const char* TrIn(Language language, const char* source)
{
    const std::optional<std::string_view> found = CatalogueOf(language).Find(source);
    return found ? found->data() : source;
}

const char* TrNIn(Language language, const char* singular, const char* plural, std::uint64_t count)
{
    std::string key = singular;
    key.push_back('\0');
    key += plural;
    const std::size_t wanted = PluralForm(language, count);
    if (const std::optional<std::string_view> found = CatalogueOf(language).Find(key)) {
        // The forms one after another, each ending with a NUL; a catalogue with fewer forms than
        // the language has gives its last.
        std::string_view forms = *found;
        for (std::size_t form = 0; form < wanted; ++form) {
            const std::size_t nul = forms.find('\0');
            if (nul == std::string_view::npos) break;
            forms.remove_prefix(nul + 1);
        }
        return forms.data();
    }
    return wanted == 0 ? singular : plural;
}

}  // namespace velior
