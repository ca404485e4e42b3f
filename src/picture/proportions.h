#pragma once
// "Сохранять пропорции": a logo size that keeps the upright picture's proportion, led by the side
// the user sets. The other side follows, rounded to the nearest dot (never to 0 while the leading
// side has a dot); when it would pass its range (192 wide, 200 high), it stops at the range's end
// and the leading side follows it instead.

namespace velior {

struct LogoSize {
    int width = 0;
    int height = 0;
    bool operator==(const LogoSize&) const = default;
};

// width 0 to 192 (clamped); the picture's upright size, both above 0.
LogoSize FitToWidth(int width, int pictureWidth, int pictureHeight);
// height 0 to 200 (clamped); the picture's upright size, both above 0.
LogoSize FitToHeight(int height, int pictureWidth, int pictureHeight);

}  // namespace velior
