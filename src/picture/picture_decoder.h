#pragma once
// The one part of reading a picture file that each platform does its own way: decoding the first
// frame (of an icon, its largest) to straight ARGB in sRGB (the Qt image readers on Linux, WIC on
// Windows; the program's own decoders of own_decoders.h on both, behind the same interface). Everything around
// it (opening the file, deciding its format from its first bytes, the limits, the cut-short check,
// the EXIF orientation, the texts) is picture_file.cpp's, the same for every platform. The decoder
// reads the file through the same reader as everything else: it never opens it by name.

#include <memory>
#include <string>
#include <vector>

#include "picture/picture_file.h"
#include "picture/picture_header.h"
#include "picture/picture_limits.h"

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

// nullptr when the platform has no decoder for the file's format. read: the file's one reader,
// valid while the decoder lives; size: the file's bytes; format: what its first bytes say
// (ReadPictureHeader), empty when they say nothing.
std::unique_ptr<PictureDecoder> OpenPictureDecoder(const ReadFileAt& read, std::uint64_t size,
                                                   const std::string& format);

// The file name extensions (without the dot) of the formats this system's decoders read, as they
// are installed: asked of the decoders themselves.
std::vector<std::string> DecodedExtensions();

// How this platform's decoder holds a picture while it decodes it, for the estimate of what
// decoding takes (picture_limits.h).
DecoderCopy PlatformDecoderCopy();

// What to install so that this system reads a format it knows by its first bytes but has no
// decoder for (ReadPictureHeader's names), in words for the user; empty when there is nothing
// to name.
std::string DecoderToInstall(const std::string& format);

}  // namespace velior
