#pragma once
// A photo-like picture for the benchmarks: broad colour gradients with fine noise, so that neither
// JPEG nor a halftone finds flat areas to pass over quickly. Without Qt, for the Win32 benchmarks too.

#include "picture/raster.h"

namespace velior::bench {

// Opaque, width x height; the same pixels on every call.
Raster PhotoPixels(int width, int height);

}  // namespace velior::bench
