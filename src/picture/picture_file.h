#pragma once
// Decoding a picture file for the logo, the same on every platform: BMP, GIF's first frame, JPEG,
// PNG, TIFF, SVG and whatever else the platform's decoder takes (picture_decoder.h), TGA and
// PBM/PGM/PPM by the program's own decoders. The result is
// straight ARGB in sRGB: an embedded colour space other than sRGB is converted, a transparent pixel
// keeps its colour. The pixels stay as stored; the raster carries the file's EXIF orientation,
// which the logo applies. The file is opened once and read through one reader; the limits of
// picture_limits.h hold before the work they guard. Paths are UTF-8 (on Linux, the bytes as given).

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "picture/file_end.h"
#include "picture/picture_limits.h"
#include "picture/raster.h"

namespace velior {

class ReadOnlyFile;

enum DecodeResult : int {
    PICTURE_DECODED = 0,
    PICTURE_MISSING = 1,         // no such file
    PICTURE_UNREADABLE = 2,      // no regular file (a directory, a pipe, a device), or no access
    PICTURE_EMPTY = 3,           // 0 bytes
    PICTURE_NOT_PICTURE = 4,     // no decoder of the platform takes its format
    PICTURE_DAMAGED = 5,         // recognised, but broken or cut short
    PICTURE_TOO_LARGE = 6,       // more pixels than kMaxPicturePixels, or more memory than kMaxDecodeBytes
    PICTURE_FILE_TOO_LARGE = 7,  // more bytes than kMaxPictureFileBytes
    PICTURE_TEXT_TOO_LARGE = 8,  // an SVG whose text passes kMaxSvgTextBytes
    PICTURE_NO_FONTS = 9,        // an SVG, and no fonts to be had for its text
    PICTURE_CHANGED = 10,        // the file changed (its size or time) while it was read
    PICTURE_NO_DECODER = 11,     // a format known by its first bytes, which no decoder of this system reads
};

// What the message names beside the file: for one too large, the picture's sides (and the memory
// decoding them would take, when that is what is too much) or the file's bytes; for a format this
// system has no decoder for, the format (ReadPictureHeader's name).
struct PictureExtent {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint64_t fileBytes = 0;
    std::uint64_t decodeBytes = 0;
    std::string format = {};
};

// How a decoding ended, without the pixels: what a front end keeps to tell the user why a picture
// was refused.
struct DecodeOutcome {
    DecodeResult result = PICTURE_DECODED;
    PictureExtent extent;  // for PICTURE_TOO_LARGE, PICTURE_FILE_TOO_LARGE and PICTURE_NO_DECODER
};

struct DecodedPicture {
    DecodedPicture(DecodeResult result = PICTURE_MISSING, Raster raster = {}, PictureExtent extent = {})
        : result(result), raster(std::move(raster)), extent(std::move(extent))
    {
    }

    DecodeOutcome Outcome() const { return {result, extent}; }

    DecodeResult result;
    Raster raster;         // empty unless PICTURE_DECODED
    PictureExtent extent;  // for PICTURE_TOO_LARGE, PICTURE_FILE_TOO_LARGE and PICTURE_NO_DECODER
};

// beforePixels, when given, is called once every check that needs no pixels has passed, right
// before the decoder takes memory for them: a window drops its old picture there.
DecodedPicture DecodePicture(const std::string& path, const std::function<void()>& beforePixels = {});
// The same for a file already open, read through read (the file's ReadAt; a test's reader may
// change the file on disk on the way). A file whose size or time changed while it was read is
// PICTURE_CHANGED, whatever its bytes gave.
DecodedPicture DecodeOpenedPicture(const ReadOnlyFile& file, const ReadFileAt& read,
                                   const std::function<void()>& beforePixels = {});

// What went wrong, in Russian, naming the file: the one text of every front end's message. A
// picture or file too large is named with its size (the outcome's extent) beside the limit; without
// an extent (a size that is not known), with the limit alone. A format without a decoder is named
// from the extent, or else from the file at path read again.
std::string DescribeDecodeResult(const DecodeOutcome& outcome, const std::string& path);

}  // namespace velior
