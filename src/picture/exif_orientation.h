#pragma once
// Reads a picture file's EXIF orientation (tag 274 of the first image directory), so that every
// decoder shows a phone photo upright the same way, whether or not it reports the tag itself:
// JPEG (APP1 "Exif"), TIFF (its own first directory), PNG (the eXIf chunk before the image data)
// and WebP (the EXIF chunk). Only the few bytes on the way to the tag are read, never the picture
// data. A file without the tag, of another format, or damaged on the way gives TOP_LEFT (as
// stored); nothing is read outside the file.

#include <cstdint>
#include <span>

#include "picture/file_end.h"
#include "picture/orientation.h"

namespace velior {

// The whole file, or as much of its start as the caller holds.
Orientation ReadExifOrientation(std::span<const std::uint8_t> file);

// Reads through the reader the picture file is read with; a read that fails gives TOP_LEFT.
Orientation ReadExifOrientation(const ReadFileAt& read);

}  // namespace velior
