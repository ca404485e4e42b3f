/*
 * Makes register numbers from text or integers, with nullopt for anything but 00 to 99.
 */
#include "write/ecr_number.h"

namespace velior {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<EcrNumber> EcrNumber::Parse(std::string_view text)
{
    if (text.size() != 2 || !IsDigit(text[0]) || !IsDigit(text[1])) return std::nullopt;
    // "42" gives 4 * 10 + 2 = 42.
    return EcrNumber((text[0] - '0') * 10 + (text[1] - '0'));
}

std::optional<EcrNumber> EcrNumber::OfValue(int value)
{
    if (value < 0 || value >= kCount) return std::nullopt;
    return EcrNumber(value);
}

}  // namespace velior
