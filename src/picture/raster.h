#pragma once
// A decoded picture as the logo pipeline reads it: straight (not premultiplied) ARGB, one 32-bit
// value per pixel in native byte order (alpha in the top byte, then red, green, blue), rows
// `stride` bytes apart. A Raster never copies pixels: it wraps memory owned elsewhere (a decoded
// image) and keeps that owner alive through a shared pointer, so copies of a Raster share one
// picture, however large. The pixels are read-only through a Raster.
//
// Width, Height, Row and Pixel address the pixels as stored. The picture's orientation says how
// they are shown upright (orientation.h); the logo is made from the upright picture, whose size
// UprightWidth x UprightHeight is the stored one with the sides swapped by a quarter turn.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "picture/orientation.h"

namespace velior {

using Argb = std::uint32_t;

class Raster {
public:
    // No image: width and height 0.
    Raster() = default;
    // Wraps pixels that `owner` keeps alive. stride: bytes from one row to the next, at least
    // 4 * width. A width or height of 0 or less gives an empty raster.
    Raster(std::shared_ptr<const void> owner, const Argb* pixels, int width, int height, std::ptrdiff_t stride);
    // Takes a tightly packed picture, row after row (width * height values).
    static Raster FromPixels(std::vector<Argb> pixels, int width, int height);

    // The same pixels, shown upright by the given orientation.
    Raster Oriented(Orientation shown) const;

    bool Empty() const { return pixels == nullptr; }
    int Width() const { return width; }
    int Height() const { return height; }
    std::ptrdiff_t Stride() const { return stride; }
    Orientation PictureOrientation() const { return orientation; }
    UprightAxes Axes() const { return UprightAxes::Of(orientation); }
    int UprightWidth() const { return Axes().swapped ? height : width; }
    int UprightHeight() const { return Axes().swapped ? width : height; }

    const Argb* Row(int y) const
    {
        return reinterpret_cast<const Argb*>(reinterpret_cast<const std::uint8_t*>(pixels) + y * stride);
    }
    Argb Pixel(int x, int y) const { return Row(y)[x]; }

private:
    std::shared_ptr<const void> owner;
    const Argb* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
    Orientation orientation = Orientation::TOP_LEFT;
};

}  // namespace velior
