#pragma once
// A block of dots drawn apart from a picture (a text logo), to be laid above or below the picture's
// dots in the logo area. One byte a dot, row by row; width up to the area's width.

#include <cstdint>
#include <vector>

namespace velior {

class DotBlock {
public:
    DotBlock() = default;
    DotBlock(int width, int height) : width(width), height(height), dots(static_cast<std::size_t>(width) * height) {}

    int Width() const { return width; }
    int Height() const { return height; }
    bool Empty() const { return width == 0 || height == 0; }
    // Outside the block: white, and nothing is set.
    bool IsBlack(int x, int y) const { return Inside(x, y) && dots[static_cast<std::size_t>(y) * width + x] != 0; }
    void SetBlack(int x, int y)
    {
        if (Inside(x, y)) dots[static_cast<std::size_t>(y) * width + x] = 1;
    }

    bool operator==(const DotBlock&) const = default;

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> dots;
};

// Where a text goes against the picture.
enum class TextPosition { ABOVE, BELOW };

}  // namespace velior
