#pragma once
// The program's texts in the language chosen. Every text is written in Russian where it is used or
// defined; Tr finds it in the chosen language's catalogue (res/po/LANG.po, compiled into the
// program), and a text the catalogue lacks stays Russian. The catalogue check (tests/lang) fails
// when any catalogue lacks a text, so that shows only while a text is new.

#include <cstdint>

#include "lang/language.h"

// Marks a Russian text for the catalogues where it is defined (a constant); Tr translates it where
// it is shown.
#define N_(text) text

namespace velior {

// A text with a number in it, by the Russian forms that name it in the catalogues: one (1, 21,
// 101 ...) and many (5, 11, 100 ...); TrN picks the form each language takes for the number.
struct PluralText {
    const char* one;
    const char* many;
};
// Marks the two forms for the catalogues, as N_ marks a text.
constexpr PluralText NN_(const char* one, const char* many)
{
    return {one, many};
}

// The language of every later Tr; Russian until set. Safe from any thread.
void SetLanguage(Language language);
Language CurrentLanguage();

// The text in the current language: a C string that lives as long as the program.
const char* Tr(const char* source);
// The form for count of a text with a number: the Russian singular (one) and plural (many) forms
// name the entry; the catalogue has each form the language has.
const char* TrN(const char* singular, const char* plural, std::uint64_t count);

inline const char* TrN(const PluralText& text, std::uint64_t count)
{
    return TrN(text.one, text.many, count);
}

// The same in a given language.
const char* TrIn(Language language, const char* source);
const char* TrNIn(Language language, const char* singular, const char* plural, std::uint64_t count);

}  // namespace velior
