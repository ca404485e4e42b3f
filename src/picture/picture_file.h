#pragma once
// Decoding a picture file for the logo (Qt Gui): every format the installed Qt image readers take
// (BMP, GIF's first frame, JPEG, PNG, TIFF, WebP, ...). The result is straight ARGB in sRGB: an
// embedded colour space other than sRGB is converted (one equivalent to sRGB is taken as it is), a transparent pixel keeps its colour. The pixels stay as
// stored; the raster carries the file's EXIF orientation, which the logo applies. Pictures up to
// kMaxPictureMegabytes of decoded ARGB (at least 100 megapixels) decode. The decoded image is not
// copied: conversions happen in its own memory where the formats allow, and the Raster keeps it.

#include <QString>

#include "picture/raster.h"

namespace velior {

// 256 megapixels at 4 bytes each.
inline constexpr int kMaxPictureMegabytes = 1024;

enum DecodeResult : int {
    PICTURE_DECODED = 0,
    PICTURE_MISSING = 1,      // no such file
    PICTURE_UNREADABLE = 2,   // no regular file (a directory, a pipe), or no access
    PICTURE_EMPTY = 3,        // 0 bytes
    PICTURE_NOT_PICTURE = 4,  // no installed reader recognises it
    PICTURE_DAMAGED = 5,      // recognised, but broken or cut short
    PICTURE_TOO_LARGE = 6,    // above kMaxPictureMegabytes decoded
};

struct DecodedPicture {
    DecodeResult result = PICTURE_MISSING;
    Raster raster;  // empty unless PICTURE_DECODED
};

DecodedPicture DecodePicture(const QString& path);

// What went wrong, in Russian, naming the file; for a user's message.
QString DescribeDecodeResult(DecodeResult result, const QString& path);

}  // namespace velior
