#pragma once
// The words that name a line's alignment and the text's place against the picture, as velior-cli's
// --align and --text-position take them and as the windows store them.

#include <optional>
#include <string_view>

#include "picture/dot_block.h"
#include "text/text_logo.h"

namespace velior {

// "left", "center", "right".
std::string_view TextAlignName(TextAlign align);
std::optional<TextAlign> TextAlignFromName(std::string_view name);
// "above", "below", and "alone" (the text without the picture: the windows' choice only).
std::string_view TextPositionName(TextPosition position);
std::optional<TextPosition> TextPositionFromName(std::string_view name);

}  // namespace velior
