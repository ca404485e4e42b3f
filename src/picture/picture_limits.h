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

// What decoding one picture may take: the decoder's copy of it and the raster it becomes. With the
// 256 MB the program holds beside it (the window or the command line, the libraries, the logo), the
// program stays under 1 GB whatever the picture. A 100-megapixel picture decodes at 16 bits a
// channel too (763 MB); a small file that claims 134 megapixels of 16-bit colour does not.
inline constexpr std::uint64_t kMaxDecodeBytes = std::uint64_t{768} << 20;

// How a platform's decoder holds a picture while it decodes it.
enum class DecoderCopy {
    // The Qt readers: into an image that becomes the raster, converted in its own memory where it
    // takes 4 bytes a pixel or more, into a raster beside it where it takes fewer.
    BECOMES_RASTER,
    // WIC: the decoder keeps the frame as stored (Wine's decoders all do), beside the 4-byte raster
    // it is converted into.
    KEPT_BESIDE,
};

// The bytes decoding takes, estimated from the header's sides and storage (0 where it does not
// tell: 8 bits, colour, counted as the raster alone). BECOMES_RASTER: colour is decoded into 4
// bytes a pixel, or 8 above 8 bits a channel; grey and palette pictures into their stored bytes,
// with the raster beside them. KEPT_BESIDE: the stored bytes and the raster's 4.
std::uint64_t EstimatedDecodeBytes(std::uint32_t width, std::uint32_t height, unsigned components,
                                   unsigned bitsPerComponent, DecoderCopy copy);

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
