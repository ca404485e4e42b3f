#pragma once
// Decoding a picture file for the logo, the same on every platform: BMP, GIF's first frame, JPEG,
// PNG, TIFF and whatever else the platform's decoder takes (picture_decoder.h). The result is
// straight ARGB in sRGB: an embedded colour space other than sRGB is converted, a transparent pixel
// keeps its colour. The pixels stay as stored; the raster carries the file's EXIF orientation,
// which the logo applies. Pictures up to kMaxPictureMegabytes of decoded ARGB (at least 100
// megapixels) decode. Paths are UTF-8.

#include <string>

#include "picture/raster.h"

namespace velior {

// 256 megapixels at 4 bytes each.
inline constexpr int kMaxPictureMegabytes = 1024;

enum DecodeResult : int {
    PICTURE_DECODED = 0,
    PICTURE_MISSING = 1,      // no such file
    PICTURE_UNREADABLE = 2,   // no regular file (a directory, a pipe), or no access
    PICTURE_EMPTY = 3,        // 0 bytes
    PICTURE_NOT_PICTURE = 4,  // no decoder of the platform recognises it
    PICTURE_DAMAGED = 5,      // recognised, but broken or cut short
    PICTURE_TOO_LARGE = 6,    // above kMaxPictureMegabytes decoded
};

struct DecodedPicture {
    DecodeResult result = PICTURE_MISSING;
    Raster raster;  // empty unless PICTURE_DECODED
};

DecodedPicture DecodePicture(const std::string& path);

// What went wrong, in Russian, naming the file; for a user's message.
std::string DescribeDecodeResult(DecodeResult result, const std::string& path);

}  // namespace velior
