/*
 * Makes views of pixel memory that a shared owner keeps alive; FromPixels supplies that owner
 * itself, and Oriented changes only how the stored pixels are shown.
 */
#include "picture/raster.h"

#include <cassert>
#include <utility>

namespace velior {

Raster::Raster(std::shared_ptr<const void> owner, const Argb* pixels, int width, int height, std::ptrdiff_t stride)
{
    // Returning here leaves pixels null, which is what Empty tests, and does not keep the owner.
    if (pixels == nullptr || width <= 0 || height <= 0) return;
    assert(stride >= static_cast<std::ptrdiff_t>(sizeof(Argb)) * width);
    this->owner = std::move(owner);
    this->pixels = pixels;
    this->width = width;
    this->height = height;
    this->stride = stride;
}

Raster Raster::FromPixels(std::vector<Argb> pixels, int width, int height)
{
    assert(width >= 0 && height >= 0 && pixels.size() == static_cast<std::size_t>(width) * height);
    // The heap vector is const, so data() stays valid while a raster holds it.
    auto owner = std::make_shared<const std::vector<Argb>>(std::move(pixels));
    return Raster(owner, owner->data(), width, height, static_cast<std::ptrdiff_t>(sizeof(Argb)) * width);
}

Raster Raster::Oriented(Orientation shown) const
{
    Raster oriented = *this;
    oriented.orientation = shown;
    return oriented;
}

}  // namespace velior
