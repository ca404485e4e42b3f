#pragma once
// Dithering ("Полутона"): a photo as dots of one ink. The upright picture is reduced to the display
// size W x H by area averages: dot (x, y) takes the mean grey of the pixels in its box, the blocks
// [floor(x * n / W), floor((x + 1) * n / W)) of the n upright block columns, and likewise down
// (one block when the picture has fewer blocks than dots; reduced_grey.h says what a block is).
// The means are then made black or white by Floyd-Steinberg error diffusion, row by row in
// alternating directions (serpentine), with the threshold as the level that divides black from
// white: 127 is neutral. Everything is integer arithmetic, in sixteenths of a grey level, so every
// front end gives the same dots.

#include "picture/logo_area.h"
#include "picture/reduced_grey.h"

namespace velior {

// The display size is clamped to the logo area, the threshold to 0 to 255. An empty reduced
// picture gives all white.
LogoArea DitherLogoArea(const ReducedGrey& picture, int displayWidth, int displayHeight, int threshold);

}  // namespace velior
