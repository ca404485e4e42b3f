#pragma once
// The picture's grey, reduced once for dithering. Averaging every source pixel under each logo dot
// at each slider move would read the whole picture (100 MP: far beyond a millisecond), so the
// picture is read once, in blocks of blockWidth x blockHeight stored pixels, and the grey sums of
// the blocks (R + G + B laid over white, grey_level.h) are kept as a summed-area table: the sum
// over any rectangle of whole blocks then costs four reads.
//
// Blocks are as large as keeps at least kMinBlocks of them along each side of the picture (all of
// its pixels when it is smaller), so each dot's box of a logo up to 192 x 200 dots spans two blocks
// or more, and a box's edges lie on block edges. The last block of a row or column may be narrower;
// sums count pixels exactly. A table takes at most about (2 x kMinBlocks + 1)^2 x 8 bytes (5 MB),
// whatever the picture's size; it keeps nothing of the picture itself.
//
// A picture with transparency gets a second table like it, of the blocks' transparency (255 - alpha):
// "Негатив" lays the picture over ink instead of white, and a box's sum over ink is its sum over
// white less 3 x its transparency (grey_level.h). An opaque picture has none and needs none.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture/orientation.h"
#include "picture/raster.h"

namespace velior {

class ReducedGrey {
public:
    static constexpr int kMinBlocks = 400;  // two blocks a dot, for 200 dots

    struct Box {
        std::uint64_t channelSum = 0;    // of R + G + B laid over white, over the box's pixels
        std::uint64_t transparency = 0;  // of 255 - alpha over the box's pixels
        std::uint64_t pixels = 0;

        // R + G + B laid over ink instead.
        std::uint64_t ChannelSumOverInk() const { return channelSum - 3 * transparency; }
    };

    // Nothing: no picture.
    ReducedGrey() = default;
    // Reads the whole picture once; the picture's orientation is kept for the lookups.
    explicit ReducedGrey(const Raster& picture);

    bool Empty() const { return table.empty(); }
    // The same blocks shown upright by another orientation, such as the picture turned by the user:
    // only the lookups change, no pixel is read again.
    void Orient(Orientation shown) { axes = UprightAxes::Of(shown); }
    // The upright picture's size in blocks.
    int UprightColumns() const { return axes.swapped ? rows : columns; }
    int UprightRows() const { return axes.swapped ? columns : rows; }
    // The box of upright blocks [column0, column1) x [row0, row1); both ranges must lie within the
    // upright size in blocks and be non-empty.
    Box Sum(int column0, int column1, int row0, int row1) const;
    // How many blocks have each grey level, their mean grey rounded down (0 to 255), for choosing a
    // threshold that suits the whole picture.
    std::array<std::uint32_t, 256> GreyLevelCounts() const;
    // Bytes the tables hold.
    std::size_t Bytes() const { return (table.size() + transparencyTable.size()) * sizeof(table[0]); }

private:
    // The sum over the stored blocks [x0, x1) x [y0, y1) of a summed-area table.
    std::uint64_t Rectangle(const std::vector<std::uint64_t>& of, int x0, int x1, int y0, int y1) const
    {
        auto corner = [&](int column, int row) { return of[static_cast<std::size_t>(row) * (columns + 1) + column]; };
        return corner(x1, y1) - corner(x0, y1) - corner(x1, y0) + corner(x0, y0);
    }

    UprightAxes axes = UprightAxes::Of(Orientation::TOP_LEFT);
    int pictureWidth = 0;  // stored pixels
    int pictureHeight = 0;
    int blockWidth = 1;
    int blockHeight = 1;
    int columns = 0;  // stored blocks
    int rows = 0;
    // (columns + 1) x (rows + 1): entry (c, r) is the sum over the stored blocks left of c and above r.
    std::vector<std::uint64_t> table;
    // The same for 255 - alpha; empty for an opaque picture.
    std::vector<std::uint64_t> transparencyTable;
};

}  // namespace velior
