/*
 * Fills an image pixel by pixel with gradients plus random noise and saves it as a JPEG.
 */
#include "photo.h"

#include <QImage>
#include <algorithm>
#include <random>

namespace velior::bench {

bool WritePhotoJpeg(const QString& path, int width, int height)
{
    constexpr int kJpegQuality = 90;
    QImage photo(width, height, QImage::Format_RGB32);
    // The fixed seed repeats the same noise on each run, which keeps timings comparable.
    std::mt19937 random(77);
    std::uniform_int_distribution<int> noise(-24, 24);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int n = noise(random);
            // One noise value shifts all three channels; clamping keeps sums such as 250 + 24
            // within 255.
            row[x] = qRgb(std::clamp(x * 255 / width + n, 0, 255), std::clamp(y * 255 / height + n, 0, 255),
                          std::clamp(128 + (x - y) / 64 % 100 + n, 0, 255));
        }
    }
    return photo.save(path, "JPEG", kJpegQuality);
}

}  // namespace velior::bench
