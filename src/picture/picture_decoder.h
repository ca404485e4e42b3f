#pragma once
// The one part of reading a picture file that each platform does its own way: recognising the
// format and decoding the first frame to straight ARGB in sRGB (the Qt image readers on Linux,
// WIC on Windows). Everything around it (the file checks, the size limit, the cut-short check, the
// EXIF orientation, the texts) is picture_file.cpp's, the same for every platform.

#include <memory>
#include <string>

#include "picture/picture_file.h"

namespace velior {

// What a decoder learns from the file's start, before decoding anything.
struct PictureHeader {
    std::string format;  // "bmp", "gif", "png", "jpeg", "xbm" (the names IsCutShort knows), or another
    int width = 0;       // 0 x 0 when the format does not tell the size before decoding
    int height = 0;
};

class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;
    virtual PictureHeader Header() const = 0;
    // The first frame, pixels as stored (no orientation applied). PICTURE_DAMAGED when the data is
    // broken, PICTURE_TOO_LARGE when only decoding finds the size above the limit.
    virtual DecodedPicture Decode() = 0;
};

// nullptr when no decoder of the platform recognises the file. path: UTF-8, a regular file.
std::unique_ptr<PictureDecoder> OpenPictureDecoder(const std::string& path);

}  // namespace velior
