// The languages: plural forms by each language's rule, the language a locale asks for, and the
// texts as the compiled catalogues give them.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "lang/catalogues.h"
#include "lang/fill.h"
#include "lang/language.h"
#include "lang/mo_catalogue.h"
#include "lang/plural.h"
#include "lang/translate.h"
#include "res/strings.h"
#include "write/write_outcome.h"

namespace velior {
namespace {

TEST(Plural, EachLanguageTakesItsFormForTheCount)
{
    // 0 one, 1 few, 2 many (Russian, Ukrainian); 0 one, 1 other (English).
    struct Case {
        std::uint64_t count;
        std::size_t slavic;
        std::size_t english;
    };
    const std::vector<Case> cases = {{0, 2, 1},   {1, 0, 0},   {2, 1, 1},      {4, 1, 1},  {5, 2, 1},
                                     {11, 2, 1},  {12, 2, 1},  {21, 0, 1},     {22, 1, 1}, {25, 2, 1},
                                     {101, 0, 1}, {111, 2, 1}, {1000001, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(PluralForm(Language::RUSSIAN, c.count), c.slavic);
        EXPECT_EQ(PluralForm(Language::UKRAINIAN, c.count), c.slavic);
        EXPECT_EQ(PluralForm(Language::ENGLISH, c.count), c.english);
    }
}

// The places are filled at once, in the order the translation puts them: a value that holds "%2"
// is not filled again, and a place with no value stays as it is.
TEST(Fill, EachPlaceTakesItsValueWhereverTheTextPutsIt)
{
    EXPECT_EQ(Fill("%2 of %1", {"COM1", "COM2"}), "COM2 of COM1");
    EXPECT_EQ(Fill("file %1: %2", {"a%2.png", "no access"}), "file a%2.png: no access");
    EXPECT_EQ(Fill("%1 and %3", {"one"}), "one and %3");
    EXPECT_EQ(Fill("100%", {"x"}), "100%");
    EXPECT_EQ(Fill("%1 of %2 written.", {std::uint64_t{20}, std::uint64_t{21}}), "20 of 21 written.");
}

TEST(Language, TheLocaleVariablesChooseItByGettextsRule)
{
    struct Case {
        const char* name;
        LocaleVariables variables;
        Language expected;
    };
    const std::vector<Case> cases = {
        {"nothing set", {}, Language::RUSSIAN},
        {"LANG=C", {.lang = "C"}, Language::RUSSIAN},
        {"C.UTF-8 ignores LANGUAGE", {.language = "uk", .lang = "C.UTF-8"}, Language::RUSSIAN},
        {"Ukrainian", {.lang = "uk_UA.UTF-8"}, Language::UKRAINIAN},
        {"English", {.lang = "en_GB.UTF-8"}, Language::ENGLISH},
        {"German is Russian", {.lang = "de_DE.UTF-8"}, Language::RUSSIAN},
        {"LC_ALL over LANG", {.lcAll = "en_US.UTF-8", .lang = "uk_UA.UTF-8"}, Language::ENGLISH},
        {"LC_MESSAGES over LANG", {.lcMessages = "uk_UA.UTF-8", .lang = "en_US.UTF-8"}, Language::UKRAINIAN},
        {"empty LC_ALL skipped", {.lcAll = "", .lang = "uk_UA.UTF-8"}, Language::UKRAINIAN},
        {"LANGUAGE's first spoken one", {.language = "de:en:uk", .lang = "ru_RU.UTF-8"}, Language::ENGLISH},
        {"LANGUAGE with none spoken", {.language = "de:fr", .lang = "uk_UA.UTF-8"}, Language::UKRAINIAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LanguageOfLocale(c.variables), c.expected);
    }
    EXPECT_EQ(ParseLanguage("UK"), Language::UKRAINIAN);
    EXPECT_EQ(ParseLanguage("en-US"), Language::ENGLISH);
    EXPECT_EQ(ParseLanguage("ukr"), std::nullopt);
}

TEST(Catalogue, EveryLanguageHasItsTextsAndPluralForms)
{
    EXPECT_STREQ(TrIn(Language::RUSSIAN, strings::kWriteDeclined), "Запись отменена.");
    EXPECT_STREQ(TrIn(Language::UKRAINIAN, strings::kWriteDeclined), "Запис скасовано.");
    EXPECT_STREQ(TrIn(Language::ENGLISH, strings::kWriteDeclined), "Write cancelled.");
    EXPECT_STREQ(TrIn(Language::ENGLISH, "текст, которого нет в каталогах"), "текст, которого нет в каталогах");

    struct Case {
        Language language;
        std::uint64_t count;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {Language::RUSSIAN, 1, "Записано %1 из %2 команды."},    {Language::RUSSIAN, 21, "Записано %1 из %2 команды."},
        {Language::RUSSIAN, 3, "Записано %1 из %2 команд."},     {Language::RUSSIAN, 11, "Записано %1 из %2 команд."},
        {Language::UKRAINIAN, 101, "Записано %1 з %2 команди."}, {Language::UKRAINIAN, 22, "Записано %1 з %2 команд."},
        {Language::UKRAINIAN, 0, "Записано %1 з %2 команд."},    {Language::ENGLISH, 1, "%1 of %2 command written."},
        {Language::ENGLISH, 21, "%1 of %2 commands written."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(LanguageCode(c.language)) + " " + std::to_string(c.count));
        EXPECT_STREQ(TrNIn(c.language, strings::kWrittenCount.one, strings::kWrittenCount.many, c.count), c.expected);
    }
}

TEST(Catalogue, DamagedBytesAreAnEmptyCatalogue)
{
    const std::span<const unsigned char> english = EmbeddedCatalogue(Language::ENGLISH);
    ASSERT_GT(MoCatalogue(english).Size(), 0u);
    EXPECT_EQ(MoCatalogue(english.first(20)).Size(), 0u) << "cut inside the header";
    std::vector<unsigned char> wrongMagic(english.begin(), english.end());
    wrongMagic[0] ^= 0xff;
    EXPECT_EQ(MoCatalogue(wrongMagic).Size(), 0u);
    // Cut after the tables: the texts beyond the end are not there, and nothing is read past it.
    const MoCatalogue cut(english.first(english.size() / 2));
    EXPECT_EQ(cut.Find(strings::kCheckLineLost), std::nullopt);
}

// The placeholders of a text: %1 to %9 as Fill takes them, and printf's conversions.
std::multiset<std::string> Placeholders(std::string_view text)
{
    static const std::regex placeholder("%[1-9]|%[-+ #0]*[0-9]*(\\.[0-9]+)?(hh|h|ll|l|z|j|t)?[diouxXeEfgGcsp%]");
    std::multiset<std::string> found;
    const std::string copy(text);
    for (auto it = std::sregex_iterator(copy.begin(), copy.end(), placeholder); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

std::vector<std::string_view> Split(std::string_view text)
{
    std::vector<std::string_view> parts;
    for (std::size_t nul; (nul = text.find('\0')) != std::string_view::npos; text.remove_prefix(nul + 1))
        parts.push_back(text.substr(0, nul));
    parts.push_back(text);
    return parts;
}

// Every translation, and each of its plural forms, keeps the placeholders of its source (so a
// number never goes missing or lands in another place); a plural entry has each form its language has.
TEST(Catalogue, TranslationsKeepThePlaceholdersAndHaveEveryForm)
{
    for (const Language language : kLanguages) {
        SCOPED_TRACE(std::string(LanguageCode(language)));
        const MoCatalogue catalogue(EmbeddedCatalogue(language));
        ASSERT_GT(catalogue.Size(), 1u);
        for (std::uint32_t index = 0; index < catalogue.Size(); ++index) {
            const std::optional<MoCatalogue::Entry> entry = catalogue.At(index);
            ASSERT_TRUE(entry);
            if (entry->source.empty()) continue;  // the header
            SCOPED_TRACE(std::string(entry->source));
            const std::vector<std::string_view> sources = Split(entry->source), forms = Split(entry->translation);
            EXPECT_EQ(forms.size(), sources.size() == 1 ? 1 : PluralFormCount(language));
            for (const std::string_view form : forms) EXPECT_EQ(Placeholders(form), Placeholders(sources.front()));
        }
    }
}

// The language set reaches the core's texts, numbers filled into the right form.
TEST(Catalogue, OutcomesAreToldInTheLanguageSet)
{
    WriteResult result;
    result.total = 21;
    result.answered = 20;
    result.endSequenceSent = true;
    SetLanguage(Language::ENGLISH);
    EXPECT_EQ(OutcomeText(result),
              "The logo was written only in part: the ECR did not answer 1 of 21 commands. "
              "The ECR now holds only part of the logo: write it again.");
    SetLanguage(Language::UKRAINIAN);
    EXPECT_EQ(InterruptedText(0, 21), "Запис перервано: записано 0 з 21 команди.");
    SetLanguage(Language::RUSSIAN);
    EXPECT_EQ(InterruptedText(0, 21), "Запись прервана: записано 0 из 21 команды.");
}

}  // namespace
}  // namespace velior
