#pragma once
// What a picture file's first bytes tell before any decoder reads it: the format, by its
// signature, and the stored size, where the format's header holds it (BMP, GIF, JPEG, PNG, TGA),
// with the storage of the pixels where it is told (PNG).
// The format is decided here, from these bytes alone, and each decoder is then given the format
// it is for: no reader guesses from the content of a file meant for another (a TGA, which has no
// signature, was taken for another format), and no file is read further to find out what it is.
// So the size limit holds before a decoder takes memory for the pixels, and a file of one of
// these formats that its decoder cannot open is a damaged picture, not an unknown file (and one
// that no decoder of this system reads is named as such). Only the header's few bytes are read.

#include <cstdint>
#include <string>

#include "picture/file_end.h"

namespace velior {

struct PictureHeader {
    // The image readers' names: "bmp", "gif", "png", "jpeg" (those IsCutShort knows), "tiff",
    // "webp", "ico", "pbm", "pgm", "ppm", "xbm", "xpm", "svg", "svgz", "icns", "mng", "tga",
    // "wbmp", "heif"; empty when the file starts as none of them.
    std::string format;
    std::uint32_t width = 0;  // 0 x 0 when the header does not tell the size
    std::uint32_t height = 0;
    // How the pixels are stored, where the header tells (0 otherwise): channels (grey 1, grey and
    // alpha 2, colour 3, with alpha 4; a palette 1) and the bits of each.
    unsigned components = 0;
    unsigned bitsPerComponent = 0;
    // What decoding takes beside the picture's own pixels, where a decoder knows it: the pictures
    // an SVG embeds, each decoded on its own.
    std::uint64_t embeddedBytes = 0;
};

PictureHeader ReadPictureHeader(const ReadFileAt& read);

}  // namespace velior
