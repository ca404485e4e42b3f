#pragma once
// A photo-like JPEG for the benchmarks: the pixels of photo_pixels.h, whose fine noise JPEG cannot
// flatten away, so that decoding costs what a real photo's does.

#include <QString>

namespace velior::bench {

// Writes it at path, progressive (in several scans, as many cameras and web pictures are) when
// asked; false when it could not be written.
bool WritePhotoJpeg(const QString& path, int width, int height, bool progressive = false);

}  // namespace velior::bench
