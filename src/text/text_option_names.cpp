/*
 * Converts alignments and text positions to words and back. Each pair of functions reads one
 * shared table, so a word given out for a value is read back as that value.
 */
#include "text/text_option_names.h"

#include <array>
#include <utility>

namespace velior {
namespace {

constexpr std::array<std::pair<TextAlign, std::string_view>, 3> kAlignNames{{
    {TextAlign::LEFT, "left"},
    {TextAlign::CENTRE, "center"},
    {TextAlign::RIGHT, "right"},
}};
constexpr std::array<std::pair<TextPosition, std::string_view>, 3> kPositionNames{{
    {TextPosition::ABOVE, "above"},
    {TextPosition::BELOW, "below"},
    {TextPosition::ALONE, "alone"},
}};

// A value without an entry gives an empty view rather than an error. The views point at string
// literals, so they stay valid.
template <typename Value, std::size_t N>
std::string_view NameOf(const std::array<std::pair<Value, std::string_view>, N>& names, Value value)
{
    for (const auto& [named, name] : names)
        if (named == value) return name;
    return {};
}

// The whole word must match, case included: "Left" and "centre" both give nullopt, and the caller
// decides what follows.
template <typename Value, std::size_t N>
std::optional<Value> ValueOf(const std::array<std::pair<Value, std::string_view>, N>& names, std::string_view name)
{
    for (const auto& [value, named] : names)
        if (named == name) return value;
    return std::nullopt;
}

}  // namespace

std::string_view TextAlignName(TextAlign align)
{
    return NameOf(kAlignNames, align);
}

std::optional<TextAlign> TextAlignFromName(std::string_view name)
{
    return ValueOf(kAlignNames, name);
}

std::string_view TextPositionName(TextPosition position)
{
    return NameOf(kPositionNames, position);
}

std::optional<TextPosition> TextPositionFromName(std::string_view name)
{
    return ValueOf(kPositionNames, name);
}

}  // namespace velior
