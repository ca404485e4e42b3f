/*
 * Parses and prints register numbers, singly or as a comma-separated list. Both Parse and OfValue
 * check the range before constructing, so an EcrNumber always holds 0 to 99.
 */
#include "register/ecr_number.h"

namespace velior {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<EcrNumber> EcrNumber::Parse(std::string_view text)
{
    // The size is checked first, which keeps both index reads in bounds.
    if (text.size() != 2 || !IsDigit(text[0]) || !IsDigit(text[1])) return std::nullopt;
    return EcrNumber((text[0] - '0') * 10 + (text[1] - '0'));
}

std::optional<EcrNumber> EcrNumber::OfValue(int value)
{
    if (value < 0 || value >= kCount) return std::nullopt;
    return EcrNumber(value);
}

std::optional<std::vector<EcrNumber>> ParseEcrNumbers(std::string_view text)
{
    // Order and duplicates are kept as given.
    std::vector<EcrNumber> numbers;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        // In "01,03" the first part is 2 characters from 0; the second starts at 3 with no comma
        // left, and substr cuts the huge count at the end. A trailing comma leaves an empty part,
        // which Parse refuses.
        const std::optional<EcrNumber> number = EcrNumber::Parse(text.substr(start, comma - start));
        if (!number) return std::nullopt;
        numbers.push_back(*number);
        if (comma == std::string_view::npos) return numbers;
        start = comma + 1;
    }
}

std::string EcrNumbersText(const std::vector<EcrNumber>& numbers)
{
    // An empty list gives an empty text, which ParseEcrNumbers does not read back.
    std::string text;
    for (const EcrNumber& number : numbers) {
        if (!text.empty()) text += ',';
        text += number.Text();
    }
    return text;
}

}  // namespace velior
