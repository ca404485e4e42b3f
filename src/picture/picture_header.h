#pragma once
// What a picture file's first bytes tell before any decoder reads it: the format, by its
// signature, and the stored size, where the format's header holds it (BMP, GIF, JPEG, PNG). So the
// size limit holds before a decoder takes memory for the pixels (some decode the whole file as soon
// as they open it), and a file of one of these formats that no decoder can open is a damaged
// picture, not an unknown file. Only the header's few bytes are read.

#include <string>

#include "picture/file_end.h"

namespace velior {

struct PictureHeader {
    std::string format;  // "bmp", "gif", "png", "jpeg" (the names IsCutShort knows), or another name
    int width = 0;       // 0 x 0 when the header does not tell the size
    int height = 0;
};

// format empty when the file starts with none of these signatures.
PictureHeader ReadPictureHeader(const ReadFileAt& read);

}  // namespace velior
