#pragma once
// A photo-like picture for looking at halftones by eye: a sky that darkens upwards, a bright sun
// with a soft edge, and two rolling hills lit from the sun's side. Smooth tones everywhere, where
// the halftone methods differ most. Without Qt, for the screenshots of both windows.

#include "picture/raster.h"

namespace velior::test {

// Opaque, width x height.
Raster ScenePicture(int width, int height);

// A white logo on a transparent background, as shops have them for dark paper: a ring around a
// bar, their edges soft (partly transparent). For looking at "Негатив", which prints it as its shape.
Raster WhiteLogoPicture(int width, int height);

}  // namespace velior::test
