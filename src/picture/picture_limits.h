#pragma once
// How much of a picture the program takes on, the same for every platform's decoder. Each limit is
// checked before the work it guards: the file's size before anything is read, the pixels from the
// header before any decoding, an SVG's text while it is inflated, so that a decompression bomb or a
// giant file is refused at once instead of filling the memory or the minutes of a shop PC.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velior {

// 150 megapixels: above the 100 that must decode (a 12000 x 8000 photo is 96), below the 268 of
// 16384 x 16384, the square most decompression bombs are made as. At 4 bytes a pixel the decoded
// picture takes at most 600 MB, which a shop PC of 4 GB holds beside everything else.
inline constexpr std::uint64_t kMaxPicturePixels = 150'000'000;

// A larger file is refused by its size alone. 2 GB is three times a 150-megapixel picture stored
// uncompressed at 4 bytes a pixel: no picture the program takes needs more.
inline constexpr std::uint64_t kMaxPictureFileBytes = std::uint64_t{2} << 30;

// An SVG's text, after an SVGZ is inflated. Drawn logos take kilobytes; 16 MB leaves room for an
// embedded photo of several megabytes, and stops a small SVGZ that inflates to gigabytes after a
// tenth of a second.
inline constexpr std::size_t kMaxSvgTextBytes = std::size_t{16} << 20;

// The structure check reads at most this much of a file (or 4 bytes a pixel of its picture, where
// that is more): compressed data larger than the decoded picture is no picture, and a giant file
// of zeros is judged after a fraction of a second instead of after reading it all.
inline constexpr std::uint64_t kMinStructureReadBytes = std::uint64_t{256} << 20;
std::uint64_t StructureReadLimit(std::uint32_t width, std::uint32_t height);

// Widths and heights up to 2^32 - 1, multiplied without overflow.
bool ExceedsPixelLimit(std::uint32_t width, std::uint32_t height);

// What one decoding may take at most, the decoded picture included, estimated from the file's
// header before the decoder allocates. Beside it the program takes about 20 MB of its own, and the
// logo's reduced copy for halftones a tenth of the picture at most: no picture makes it take more
// than 1 GB.
inline constexpr std::uint64_t kMaxDecodeBytes = std::uint64_t{896} << 20;

// A JPEG's frame as its header gives it: the sides, each component's sampling factors (1 to 4),
// and whether the decoder keeps every coefficient of the picture, as it does for a progressive
// file and one whose components come in scans of their own.
struct JpegFrame {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    struct Sampling {
        int horizontal = 1;
        int vertical = 1;
    };
    std::vector<Sampling> components;
    bool keepsCoefficients = false;
};

// The bytes a JPEG's decoding takes: the decoded picture at 4 bytes a pixel and, where the decoder
// keeps every coefficient, 2 bytes for each of a component's 64 coefficients per 8 x 8 block (a
// progressive CMYK file of 12000 x 12000 takes 1,648 MB, three times its picture). The decoder's
// few rows of working memory are left out.
std::uint64_t JpegDecodeBytes(const JpegFrame& frame);

}  // namespace velior
