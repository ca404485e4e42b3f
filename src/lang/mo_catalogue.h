#pragma once
// A compiled gettext catalogue (.mo, as msgfmt writes it) read in place: the sorted table of
// source texts is searched by halves. The bytes stay the caller's and must outlive the catalogue.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace velior {

class MoCatalogue {
public:
    // An empty catalogue when the bytes are not a whole little-endian .mo file.
    explicit MoCatalogue(std::span<const unsigned char> bytes);

    // The translation of a source text (for a plural entry: its singular, a NUL, its plural), every
    // plural form of it separated by NULs; nullopt when the catalogue lacks it or leaves it empty.
    // Each text in the file ends with a NUL, so the view's data is a C string.
    std::optional<std::string_view> Find(std::string_view source) const;

    std::uint32_t Size() const { return count; }

    // The entry at index (in the file's order): its source text and its translation, as Find takes
    // and gives them; nullopt past the end.
    struct Entry {
        std::string_view source;
        std::string_view translation;
    };
    std::optional<Entry> At(std::uint32_t index) const;

private:
    std::optional<std::string_view> Text(std::uint32_t table, std::uint32_t index) const;

    std::span<const unsigned char> bytes;
    std::uint32_t count = 0;
    std::uint32_t sources = 0;
    std::uint32_t translations = 0;
};

}  // namespace velior
