#include "picture/exif_orientation.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "picture/jpeg_markers.h"

namespace velior {
namespace {

constexpr std::uint16_t kOrientationTag = 274;
constexpr std::uint16_t kTypeShort = 3;
constexpr std::size_t kTiffHeaderBytes = 8;
constexpr std::size_t kTiffEntryBytes = 12;
constexpr std::uint16_t kTiffMagic = 42;
constexpr std::string_view kTiffLittleEndian("II*\0", 4);
constexpr std::string_view kTiffBigEndian("MM\0*", 4);

constexpr std::string_view kExifHeader("Exif\0\0", 6);

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
constexpr std::size_t kPngChunkOverhead = 12;  // length, type, check

constexpr std::size_t kRiffHeaderBytes = 12;
constexpr std::size_t kRiffChunkHeaderBytes = 8;

// Random access to the file's bytes.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Copies out.size() bytes from offset; false when the file ends before.
    virtual bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const = 0;
};

class MemoryBytes : public ByteSource {
public:
    explicit MemoryBytes(std::span<const std::uint8_t> bytes) : bytes(bytes) {}
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const override
    {
        if (offset > bytes.size() || out.size() > bytes.size() - offset) return false;
        // An empty span may have no storage at all, and memcpy must never see a null pointer.
        if (!out.empty()) std::memcpy(out.data(), bytes.data() + offset, out.size());
        return true;
    }

private:
    std::span<const std::uint8_t> bytes;
};

class FileBytes : public ByteSource {
public:
    explicit FileBytes(const ReadFileAt& read) : read(read) {}
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const override
    {
        return read(offset, out.data(), out.size()) == out.size();
    }

private:
    const ReadFileAt& read;
};

bool Matches(std::span<const std::uint8_t> bytes, std::string_view text)
{
    return bytes.size() >= text.size() && std::memcmp(bytes.data(), text.data(), text.size()) == 0;
}

std::uint32_t BigEndian(std::span<const std::uint8_t> bytes)
{
    std::uint32_t value = 0;
    for (std::uint8_t byte : bytes) value = value << 8 | byte;
    return value;
}

std::uint32_t LittleEndian(std::span<const std::uint8_t> bytes)
{
    std::uint32_t value = 0;
    for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) value = value << 8 | *it;
    return value;
}

// A TIFF structure (a TIFF file, or the EXIF block of another format) that starts at `base` and
// has `size` bytes; its offsets count from base.
std::optional<Orientation> FromTiff(const ByteSource& source, std::uint64_t base, std::uint64_t size)
{
    auto read = [&](std::uint64_t offset, std::span<std::uint8_t> out) {
        return offset <= size && out.size() <= size - offset && source.ReadAt(base + offset, out);
    };
    std::array<std::uint8_t, kTiffHeaderBytes> header;
    if (!read(0, header)) return std::nullopt;
    const bool little = Matches(header, "II");
    if (!little && !Matches(header, "MM")) return std::nullopt;
    auto number = [little](std::span<const std::uint8_t> bytes) {
        return little ? LittleEndian(bytes) : BigEndian(bytes);
    };
    if (number(std::span(header).subspan(2, 2)) != kTiffMagic) return std::nullopt;

    const std::uint64_t directory = number(std::span(header).subspan(4, 4));
    std::array<std::uint8_t, 2> countBytes;
    if (!read(directory, countBytes)) return std::nullopt;
    const std::uint64_t entriesAt = directory + countBytes.size();
    const std::uint64_t entriesBytes = number(countBytes) * kTiffEntryBytes;
    if (entriesBytes == 0 || entriesAt > size || entriesBytes > size - entriesAt) return std::nullopt;
    // At most 65535 entries of 12 bytes: the count fits any size_t.
    std::vector<std::uint8_t> entries(static_cast<std::size_t>(entriesBytes));
    if (!read(entriesAt, entries)) return std::nullopt;
    for (std::size_t at = 0; at < entries.size(); at += kTiffEntryBytes) {
        const auto entry = std::span(entries).subspan(at, kTiffEntryBytes);
        if (number(entry.subspan(0, 2)) != kOrientationTag) continue;
        if (number(entry.subspan(2, 2)) != kTypeShort) return std::nullopt;
        // A single short sits at the start of the value field.
        return OrientationFromExif(number(entry.subspan(8, 2)));
    }
    return std::nullopt;
}

// Segments up to the first scan; the orientation is in an APP1 segment that starts with "Exif".
std::optional<Orientation> FromJpeg(const ByteSource& source)
{
    std::uint64_t offset = 2;
    std::array<std::uint8_t, 1> byte;
    for (;;) {
        if (!source.ReadAt(offset, byte) || byte[0] != jpeg::kMarkerPrefix) return std::nullopt;
        // Any number of fill bytes may stand before a marker's code.
        do {
            if (!source.ReadAt(++offset, byte)) return std::nullopt;
        } while (byte[0] == jpeg::kMarkerPrefix);
        const std::uint8_t code = byte[0];
        ++offset;
        if (code == jpeg::kStartOfScan || code == jpeg::kEndOfImage) return std::nullopt;
        if (jpeg::IsStandalone(code)) continue;

        std::array<std::uint8_t, jpeg::kLengthFieldSize> lengthBytes;
        if (!source.ReadAt(offset, lengthBytes)) return std::nullopt;
        const std::uint32_t length = BigEndian(lengthBytes);  // counts itself
        if (length < lengthBytes.size()) return std::nullopt;
        if (code == jpeg::kApp1 && length >= lengthBytes.size() + kExifHeader.size()) {
            std::array<std::uint8_t, kExifHeader.size()> header;
            if (source.ReadAt(offset + lengthBytes.size(), header) && Matches(header, kExifHeader)) {
                const std::uint64_t start = offset + lengthBytes.size() + kExifHeader.size();
                return FromTiff(source, start, length - lengthBytes.size() - kExifHeader.size());
            }
        }
        offset += length;
    }
}

// Chunks up to the image data: eXIf must come before it.
std::optional<Orientation> FromPng(const ByteSource& source)
{
    std::uint64_t offset = kPngSignature.size();
    std::array<std::uint8_t, 8> header;  // length, type
    while (source.ReadAt(offset, header)) {
        const std::uint32_t length = BigEndian(std::span(header).subspan(0, 4));
        const auto type = std::span(header).subspan(4, 4);
        if (Matches(type, "eXIf")) return FromTiff(source, offset + header.size(), length);
        if (Matches(type, "IDAT") || Matches(type, "IEND")) return std::nullopt;
        offset += kPngChunkOverhead + length;
    }
    return std::nullopt;
}

// The RIFF chunks of the file; EXIF usually follows the image data, so every chunk header is read
// (a handful), never the data between them.
std::optional<Orientation> FromWebp(const ByteSource& source)
{
    std::uint64_t offset = kRiffHeaderBytes;
    std::array<std::uint8_t, kRiffChunkHeaderBytes> header;  // type, length
    while (source.ReadAt(offset, header)) {
        const std::uint32_t length = LittleEndian(std::span(header).subspan(4, 4));
        const std::uint64_t data = offset + header.size();
        if (Matches(header, "EXIF")) {
            // Some writers put the JPEG's "Exif" header before the TIFF structure.
            std::array<std::uint8_t, kExifHeader.size()> start;
            if (length >= start.size() && source.ReadAt(data, start) && Matches(start, kExifHeader))
                return FromTiff(source, data + start.size(), length - start.size());
            return FromTiff(source, data, length);
        }
        offset = data + length + (length & 1);  // chunks are padded to an even length
    }
    return std::nullopt;
}

Orientation FromFile(const ByteSource& source)
{
    std::array<std::uint8_t, kRiffHeaderBytes> start{};
    if (!source.ReadAt(0, std::span(start).first(4))) return Orientation::TOP_LEFT;
    std::optional<Orientation> found;
    if (start[0] == jpeg::kMarkerPrefix && start[1] == jpeg::kStartOfImage) {
        found = FromJpeg(source);
    } else if (Matches(start, kTiffLittleEndian) || Matches(start, kTiffBigEndian)) {
        found = FromTiff(source, 0, UINT64_MAX);
    } else if (source.ReadAt(0, start)) {
        if (Matches(start, kPngSignature))
            found = FromPng(source);
        else if (Matches(start, "RIFF") && Matches(std::span(start).subspan(8), "WEBP"))
            found = FromWebp(source);
    }
    return found.value_or(Orientation::TOP_LEFT);
}

}  // namespace

Orientation ReadExifOrientation(std::span<const std::uint8_t> file)
{
    return FromFile(MemoryBytes(file));
}

Orientation ReadExifOrientation(const ReadFileAt& read)
{
    return FromFile(FileBytes(read));
}

}  // namespace velior
