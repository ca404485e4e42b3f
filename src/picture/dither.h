#pragma once
// Halftones ("Полутона"): a photo as dots of one ink. The upright picture is reduced to the display
// size W x H by area averages: dot (x, y) takes the mean grey of the pixels in its box, the blocks
// [floor(x * n / W), floor((x + 1) * n / W)) of the n upright block columns, and likewise down
// (one block when the picture has fewer blocks than dots; reduced_grey.h says what a block is).
// The means are then made black or white by the chosen method, with the threshold as the level that
// divides black from white (127 is neutral):
// - Floyd-Steinberg error diffusion, row by row in alternating directions (serpentine): of each
//   dot's error 7/16 go ahead, 3/16, 5/16 and 1/16 to the row below, behind, under and ahead;
// - Atkinson's: every row left to right, 1/8 of the error to each of the next two dots, the three
//   below around it and the one two rows down; the other 2/8 are dropped, so light and dark areas
//   come out cleaner and lighter, which suits thermal paper;
// - ordered (8 x 8 Bayer): each dot compared with the threshold moved by its cell of the Bayer
//   matrix, from 126 below to 126 above in steps of 4; a flat grey becomes a regular pattern.
// In every method, as with the threshold alone, a dot of pure white (mean 255) never gets a dot and
// one of pure black (mean 0) always does above threshold 0: the ordered pattern judges them by the
// threshold itself, and the diffused errors never reach that far (an error lies between the
// threshold less white and the threshold, and a dot takes at most one whole error from its neighbours).
// Everything is integer arithmetic, in sixteenths of a grey level, so every front end gives the same
// dots.

#include <cstdint>

#include "picture/logo_area.h"
#include "picture/reduced_grey.h"

namespace velior {

enum class Halftone : std::uint8_t {
    NONE,  // the threshold alone (DrawLogoArea samples the picture); here: each mean against it
    FLOYD_STEINBERG,
    ATKINSON,
    ORDERED,
};

// The display size is clamped to the logo area, the threshold to 0 to 255; the rectangle is drawn at
// the left edge. An empty reduced picture gives all white.
// negative ("Негатив"): the means are taken over ink instead of white, made black and white the same
// way, and then black and white swap inside the rectangle (as DrawLogoArea's negative).
LogoArea DitherLogoArea(const ReducedGrey& picture, int displayWidth, int displayHeight, int threshold,
                        Halftone method = Halftone::FLOYD_STEINBERG, bool negative = false);

}  // namespace velior
