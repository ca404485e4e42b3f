/*
 * Computes two test pictures pixel by pixel from formulas, so a given size yields the same picture
 * each time. Shapes scale with the width and height. Both functions fill a row-by-row ARGB buffer
 * and move it into the Raster; neither checks its sizes, which must not be negative.
 */
#include "scene_picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velior::test {

Raster ScenePicture(int width, int height)
{
    std::vector<Argb> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const double sunX = 0.7 * width, sunY = 0.3 * height, sunRadius = 0.12 * std::min(width, height);
    for (int y = 0; y < height; ++y) {
        const double v = static_cast<double>(y) / height;
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width;
            // Sky: deep blue at the top to pale near the horizon.
            double red = 60 + 150 * v, green = 90 + 140 * v, blue = 170 + 80 * v;
            const double sun = std::hypot(x - sunX, y - sunY) / sunRadius;
            // Full glow up to 0.6 of the radius, none from 1.6 on; at sun = 1.1 it is 0.5, halfway
            // to the sun's colour.
            const double glow = std::clamp(1.6 - sun, 0.0, 1.0);
            red += (255 - red) * glow;
            green += (240 - green) * glow;
            blue += (200 - blue) * glow;
            const double farHill = 0.62 + 0.06 * std::sin(6.0 * u + 1.0);
            const double nearHill = 0.75 + 0.08 * std::sin(3.5 * u + 4.0);
            if (v > farHill) {
                const double light = 0.55 + 0.45 * u;  // lit from the sun's side
                red = 70 * light, green = 120 * light, blue = 80 * light;
            }
            // Tested after the far hill, so the near one covers it where both hold.
            if (v > nearHill) {
                // From 0 at the ridge towards 1 at the bottom; nearHill is at most 0.83, so the
                // divisor cannot reach zero.
                const double depth = (v - nearHill) / (1 - nearHill);
                const double light = (0.5 + 0.5 * u) * (1 - 0.6 * depth);
                red = 120 * light, green = 170 * light, blue = 60 * light;
            }
            const auto channel = [](double c) { return static_cast<Argb>(std::clamp(c, 0.0, 255.0)); };
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                0xFF000000u | channel(red) << 16 | channel(green) << 8 | channel(blue);
        }
    }
    return Raster::FromPixels(std::move(pixels), width, height);
}

Raster WhiteLogoPicture(int width, int height)
{
    std::vector<Argb> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const double centreX = 0.5 * width, centreY = 0.5 * height, size = 0.5 * std::min(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // How far inside the shape, in pixels: the ring between 0.7 and 0.95 of `size` from
            // the centre, and a bar across the middle.
            const double radius = std::hypot(x + 0.5 - centreX, y + 0.5 - centreY);
            const double ring = std::min(radius - 0.7 * size, 0.95 * size - radius);
            // The bar reaches 0.8 of size each way, past the ring's inner edge at 0.7, so the two
            // join.
            const double bar = std::min(0.8 * size - std::abs(x + 0.5 - centreX), 0.15 * size - std::abs(y + 0.5 - centreY));
            // Adding 0.5 centres a one-pixel ramp on the edge: a pixel centre right on it gets
            // alpha 0.5, stored as 128.
            const double alpha = std::clamp(std::max(ring, bar) + 0.5, 0.0, 1.0);
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                static_cast<Argb>(std::lround(alpha * 255)) << 24 | 0x00FFFFFFu;
        }
    }
    return Raster::FromPixels(std::move(pixels), width, height);
}

}  // namespace velior::test
