#pragma once
// The one part of writing a dots file that each platform does its own way: encoding a PNG (Qt's
// writer on Linux, WIC on Windows). dots_file.cpp does the rest the same everywhere.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velior {

// Dots packed eight to a byte, the first dot of a row in the top bit, each row padded to whole
// bytes; a set bit is black (the layout of PBM's data).
struct PackedDots {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bits;

    std::size_t Stride() const { return (static_cast<std::size_t>(width) + 7) / 8; }
    const std::uint8_t* Row(int y) const { return bits.data() + static_cast<std::size_t>(y) * Stride(); }
};

// The PNG file's bytes, black and white, one pixel a dot; nothing when the encoder fails.
std::optional<std::string> EncodeDotsPng(const PackedDots& dots);

}  // namespace velior
