#pragma once
// The Debian font files the text tests draw with, read from the same files on Linux and, through
// drive Z:, under Wine.

#include <string>

#include "text/font_choice.h"

namespace velior::test {

inline const std::string kDejaVuSans = VELIOR_FONT_ROOT "/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::string kPtSans = VELIOR_FONT_ROOT "/fonts/truetype/paratype/PTS55F.ttf";
// Latin and Greek, no Cyrillic letter.
inline const std::string kDejaVuMath = VELIOR_FONT_ROOT "/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf";

inline FontChoice FontFile(const std::string& file, const std::string& family)
{
    return {file, 0, family, true, true};
}

}  // namespace velior::test
