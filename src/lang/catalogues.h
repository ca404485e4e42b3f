#pragma once
// The compiled catalogues built into the program (generated from res/po by the build).

#include <span>

#include "lang/language.h"

namespace velior {

std::span<const unsigned char> EmbeddedCatalogue(Language language);

}  // namespace velior
