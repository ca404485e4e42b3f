#pragma once
// "Авто": the threshold that best parts a picture's dark from its light, by Otsu's method over the
// grey levels of the reduced picture (reduced_grey.h: block means, laid over white). Of all the
// ways to cut the levels into a dark and a light class, Otsu's takes the one whose classes' means
// lie farthest apart, weighted by the classes' sizes (the largest variance between the classes).

#include <array>
#include <cstdint>

#include "picture/reduced_grey.h"

namespace velior {

// The threshold (1 to 255; a dot is black below it) that puts the dark class in black. When several
// cuts part the levels equally well, they are the empty levels of a gap between two used ones, and
// the threshold falls in the middle of the gap: a two-level picture is cut halfway between its
// levels. A picture of one grey level (or none) has nothing to part: kDefaultThreshold.
int OtsuThreshold(const std::array<std::uint32_t, 256>& greyLevelCounts);

// Otsu's threshold of the reduced picture; kDefaultThreshold for an empty one.
int AutoThreshold(const ReducedGrey& picture);

}  // namespace velior
