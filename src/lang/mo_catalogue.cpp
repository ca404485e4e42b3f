#include "lang/mo_catalogue.h"

namespace velior {
namespace {

constexpr std::uint32_t kMoMagic = 0x950412de;

std::optional<std::uint32_t> Word(std::span<const unsigned char> bytes, std::uint64_t at)
{
    if (at + 4 > bytes.size()) return std::nullopt;
    const auto i = static_cast<std::size_t>(at);  // within the bytes, so within size_t on 32-bit Windows too
    return static_cast<std::uint32_t>(bytes[i]) | static_cast<std::uint32_t>(bytes[i + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[i + 2]) << 16 | static_cast<std::uint32_t>(bytes[i + 3]) << 24;
}

}  // namespace

MoCatalogue::MoCatalogue(std::span<const unsigned char> data)
{
    const auto magic = Word(data, 0), entries = Word(data, 8), sourceTable = Word(data, 12),
               translationTable = Word(data, 16);
    if (!magic || *magic != kMoMagic || !entries || !sourceTable || !translationTable) return;
    if (std::uint64_t{*sourceTable} + 8ull * *entries > data.size() ||
        std::uint64_t{*translationTable} + 8ull * *entries > data.size())
        return;
    bytes = data;
    count = *entries;
    sources = *sourceTable;
    translations = *translationTable;
}

std::optional<std::string_view> MoCatalogue::Text(std::uint32_t table, std::uint32_t index) const
{
    const auto length = Word(bytes, std::uint64_t{table} + 8ull * index);
    const auto offset = Word(bytes, std::uint64_t{table} + 8ull * index + 4);
    // The text and the NUL msgfmt writes after it.
    if (!length || !offset || std::uint64_t{*offset} + *length >= bytes.size() || bytes[*offset + *length] != 0)
        return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(bytes.data()) + *offset, *length);
}

std::optional<MoCatalogue::Entry> MoCatalogue::At(std::uint32_t index) const
{
    if (index >= count) return std::nullopt;
    const std::optional<std::string_view> source = Text(sources, index), translation = Text(translations, index);
    if (!source || !translation) return std::nullopt;
    return Entry{*source, *translation};
}

std::optional<std::string_view> MoCatalogue::Find(std::string_view source) const
{
    std::uint32_t low = 0, high = count;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const std::optional<std::string_view> candidate = Text(sources, middle);
        if (!candidate) return std::nullopt;
        const int order = candidate->compare(source);
        if (order == 0) {
            const std::optional<std::string_view> translation = Text(translations, middle);
            if (!translation || translation->empty()) return std::nullopt;
            return translation;
        }
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return std::nullopt;
}

}  // namespace velior
