#include "picture/proportions.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "picture/logo_area.h"

namespace velior {
namespace {

// side x to / from, rounded half up; at least one dot while side has one, so that a thin line
// still shows.
int Scaled(int side, int to, int from)
{
    const auto scaled =
        static_cast<int>((2 * static_cast<std::int64_t>(side) * to + from) / (2 * static_cast<std::int64_t>(from)));
    return side > 0 ? std::max(1, scaled) : 0;
}

}  // namespace

LogoSize FitToWidth(int width, int pictureWidth, int pictureHeight)
{
    assert(pictureWidth > 0 && pictureHeight > 0);
    width = std::clamp(width, 0, kLogoAreaWidth);
    const int height = Scaled(width, pictureHeight, pictureWidth);
    if (height <= kLogoAreaHeight) return {width, height};
    return {std::min(width, Scaled(kLogoAreaHeight, pictureWidth, pictureHeight)), kLogoAreaHeight};
}

LogoSize FitToHeight(int height, int pictureWidth, int pictureHeight)
{
    assert(pictureWidth > 0 && pictureHeight > 0);
    height = std::clamp(height, 0, kLogoAreaHeight);
    const int width = Scaled(height, pictureWidth, pictureHeight);
    if (width <= kLogoAreaWidth) return {width, height};
    return {kLogoAreaWidth, std::min(height, Scaled(kLogoAreaWidth, pictureHeight, pictureWidth))};
}

}  // namespace velior
