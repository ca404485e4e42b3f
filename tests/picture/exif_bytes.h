#pragma once
// EXIF blocks and the containers that carry them, byte by byte, for the orientation tests: a TIFF
// structure with the orientation among a few other tags, as cameras write it, and the pieces of
// JPEG, PNG and RIFF (WebP) files around it.

#include <cstdint>
#include <string_view>
#include <vector>

namespace velior::test {

using Bytes = std::vector<std::uint8_t>;

inline void Append(Bytes& out, std::string_view text)
{
    // Byte by byte: GCC 12 takes a range insert into an empty vector for an overflow (-Wstringop-overflow).
    for (const char c : text) out.push_back(static_cast<std::uint8_t>(c));
}

inline void PutNumber(Bytes& out, std::uint32_t value, int bytes, bool bigEndian)
{
    for (int i = 0; i < bytes; ++i) {
        const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

struct TiffEntry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    std::uint32_t value;  // a short sits at the start of the field
};

// A TIFF structure: header, then `before` bytes of other data, then the first directory.
inline Bytes TiffBlock(std::uint32_t orientation, bool bigEndian, std::size_t before = 0,
                       std::uint16_t orientationType = 3)
{
    constexpr std::uint16_t kAscii = 2, kShort = 3;
    Bytes out;
    Append(out, bigEndian ? std::string_view("MM") : std::string_view("II"));
    PutNumber(out, 42, 2, bigEndian);
    const auto directory = static_cast<std::uint32_t>(8 + before);
    PutNumber(out, directory, 4, bigEndian);
    out.resize(directory, 0x55);
    const std::vector<TiffEntry> entries = {
        {271, kAscii, 6, 0},  // the maker's name, stored after the directory
        {274, orientationType, 1, orientation},
        {531, kShort, 1, 1},
    };
    const auto makerAt = static_cast<std::uint32_t>(directory + 2 + 12 * entries.size() + 4);
    PutNumber(out, static_cast<std::uint32_t>(entries.size()), 2, bigEndian);
    for (const TiffEntry& entry : entries) {
        PutNumber(out, entry.tag, 2, bigEndian);
        PutNumber(out, entry.type, 2, bigEndian);
        PutNumber(out, entry.count, 4, bigEndian);
        if (entry.tag == 271) {
            PutNumber(out, makerAt, 4, bigEndian);
        } else {
            PutNumber(out, entry.value, 2, bigEndian);
            PutNumber(out, 0, 2, bigEndian);
        }
    }
    PutNumber(out, 0, 4, bigEndian);  // no next directory
    Append(out, std::string_view("Phone\0", 6));
    return out;
}

// A JPEG segment: marker, length (counting itself), data.
inline Bytes JpegSegment(std::uint8_t marker, const Bytes& data)
{
    Bytes out;
    out.reserve(4 + data.size());  // GCC 12 takes the growing inserts for overreads otherwise
    out.push_back(0xFF);
    out.push_back(marker);
    PutNumber(out, static_cast<std::uint32_t>(data.size() + 2), 2, true);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

inline Bytes ExifApp1(const Bytes& tiff)
{
    Bytes data;
    Append(data, std::string_view("Exif\0\0", 6));
    data.insert(data.end(), tiff.begin(), tiff.end());
    return JpegSegment(0xE1, data);
}

// A PNG chunk with its check bytes left 0: enough for the parser, which does not check them.
inline Bytes PngChunk(std::string_view type, const Bytes& data)
{
    Bytes out;
    PutNumber(out, static_cast<std::uint32_t>(data.size()), 4, true);
    Append(out, type);
    out.insert(out.end(), data.begin(), data.end());
    PutNumber(out, 0, 4, true);
    return out;
}

inline Bytes RiffChunk(std::string_view type, const Bytes& data)
{
    Bytes out;
    Append(out, type);
    PutNumber(out, static_cast<std::uint32_t>(data.size()), 4, false);
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() % 2 != 0) out.push_back(0);
    return out;
}

inline Bytes Joined(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

}  // namespace velior::test
