#pragma once
// A photo-like picture for the benchmarks: broad colour gradients with fine noise, so that neither
// JPEG nor a halftone finds flat areas to pass over quickly. Without Qt, for the Win32 benchmarks too.

#include "picture/raster.h"

namespace velior::bench {

// Opaque, width x height; the same pixels on every call.
Raster PhotoPixels(int width, int height);

// The sizes the slider benchmarks of both windows drag over: from a small picture to the largest
// the windows are built for.
struct PhotoSize {
    const char* name;
    int width, height;
};
inline constexpr PhotoSize kSliderPhotoSizes[] = {{"0.1MP", 390, 260}, {"24MP", 6000, 4000}, {"100MP", 12300, 8200}};

}  // namespace velior::bench
