#pragma once
// The one part of reading a picture file that each platform does its own way: recognising the
// format and decoding the first frame to straight ARGB in sRGB (the Qt image readers on Linux,
// WIC on Windows). Everything around it (the file checks, the size limit, the cut-short check, the
// EXIF orientation, the texts) is picture_file.cpp's, the same for every platform.

#include <memory>
#include <string>

#include "picture/picture_file.h"
#include "picture/picture_header.h"

namespace velior {

class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;
    // What the decoder learnt before decoding: the format by the names IsCutShort knows ("xbm" too),
    // and the size where the format tells it.
    virtual PictureHeader Header() const = 0;
    // The first frame, pixels as stored (no orientation applied). PICTURE_DAMAGED when the data is
    // broken, PICTURE_TOO_LARGE when only decoding finds the size above the limit.
    virtual DecodedPicture Decode() = 0;
};

// nullptr when no decoder of the platform recognises the file. path: UTF-8, a regular file.
std::unique_ptr<PictureDecoder> OpenPictureDecoder(const std::string& path);

}  // namespace velior
