#pragma once
// Register numbers written as the tests think of them: Ecr("07"), Ecrs("01,03"). A text that is not
// a number throws, so that a mistyped case fails instead of testing something else.

#include <string_view>
#include <vector>

#include "register/ecr_number.h"

namespace velior {

inline EcrNumber Ecr(std::string_view text)
{
    return EcrNumber::Parse(text).value();
}

inline std::vector<EcrNumber> Ecrs(std::string_view text)
{
    return ParseEcrNumbers(text).value();
}

}  // namespace velior
