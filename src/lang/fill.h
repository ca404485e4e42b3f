#pragma once
// Puts values into a translated text at its places %1, %2, ... %9, so that each language may put
// them in its own order.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace velior {

// The text with %1, %2, ... filled in at once, so that nothing one value brings in is taken for a
// place; a place with no value stays as it is.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> values);
// The same with numbers, written in decimal.
std::string Fill(std::string_view text, std::initializer_list<std::uint64_t> numbers);

}  // namespace velior
