/*
 * Fills a pixel buffer with red and green ramps and a stepped blue, shifts all three channels of a
 * pixel by one noise value from a fixed seed, and moves the buffer into the Raster.
 */
#include "photo_pixels.h"

#include <algorithm>
#include <random>
#include <vector>

namespace velior::bench {

Raster PhotoPixels(int width, int height)
{
    std::vector<Argb> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::mt19937 random(77);
    std::uniform_int_distribution<int> noise(-24, 24);
    const auto channel = [](int value) { return static_cast<Argb>(std::clamp(value, 0, 255)); };
    for (int y = 0; y < height; ++y) {
        Argb* row = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            const int n = noise(random);
            const int red = x * 255 / width + n;
            const int green = y * 255 / height + n;
            // Division and remainder keep the sign of x - y, so blue before noise stays within 29
            // to 227: x 0, y 640 gives 128 - 10 = 118.
            const int blue = 128 + (x - y) / 64 % 100 + n;
            row[x] = 0xFF000000u | channel(red) << 16 | channel(green) << 8 | channel(blue);
        }
    }
    return Raster::FromPixels(std::move(pixels), width, height);
}

}  // namespace velior::bench
