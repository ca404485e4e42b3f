#pragma once
// A window's preview taking a new picture file. The preview's picture, its size, threshold, turn
// and logo change only when the new file can be used: a file that is refused leaves all of them as
// they were. A picture taken starts upright (its own EXIF orientation applied) and unturned.
//
// One picture in memory at a time: the old picture goes only once every check that needs no
// pixels has passed (the file is there, its format is known, its size within the limits, it is
// whole), just before the new one's pixels are decoded. A file refused after that (its data broken
// inside) has the old picture read again from the old file, so the preview shows it as before.

#include <functional>
#include <string>

#include "picture/logo_preview.h"
#include "picture/picture_file.h"

namespace velior {

// Decodes a file, calling beforePixels (when given) once, right before the pixels take memory.
// DecodePicture, or a test's own.
using PictureDecode = std::function<DecodedPicture(const std::string& path, const std::function<void()>& beforePixels)>;

// picturePath: the file of the preview's picture, empty for none; it becomes `path` when the new
// picture is taken (and empty when a refusal after the old one went cannot read the old one again).
DecodeOutcome ChangePicture(LogoPreview& preview, std::string& picturePath, const std::string& path,
                            const PictureDecode& decode);

}  // namespace velior
