#include "picture/reduced_grey.h"

#include <algorithm>
#include <cassert>

#include "picture/grey_level.h"

namespace velior {
namespace {

int BlockSize(int pictureSize)
{
    return std::max(1, pictureSize / ReducedGrey::kMinBlocks);
}

int CeilDiv(int a, int b)
{
    return (a + b - 1) / b;
}

// The stored range [first, last) that the upright range [first, last) of an axis of `count`
// blocks lands on.
std::pair<int, int> Stored(int first, int last, int count, bool fromFarEnd)
{
    return fromFarEnd ? std::pair{count - last, count - first} : std::pair{first, last};
}

// Adds each pixel's R + G + B, laid over white, to its column's sum. The whole picture passes
// through here once, so it reads each pixel once and adds it as it stands, which is right for
// opaque pixels; a row that turns out to hold transparency is then corrected, and its pixels'
// transparency added to their columns' too. True for such a row.
bool AddRow(const Argb* pixels, int width, std::uint32_t* columnSums, std::uint32_t* columnTransparency)
{
    constexpr Argb kOpaque = 0xFF000000u;
    auto opaqueSum = [](Argb p) { return (p & 0xFFu) + ((p >> 8) & 0xFFu) + ((p >> 16) & 0xFFu); };
    Argb alphas = kOpaque;
    for (int x = 0; x < width; ++x) {
        alphas &= pixels[x];
        columnSums[x] += opaqueSum(pixels[x]);
    }
    if (alphas == kOpaque) return false;
    // Laid over white, a pixel only gets lighter: the correction is never negative.
    for (int x = 0; x < width; ++x) {
        columnSums[x] += ChannelSum(pixels[x]) - opaqueSum(pixels[x]);
        columnTransparency[x] += Transparency(pixels[x]);
    }
    return true;
}

// Fills block row `row` of a summed-area table of `columns` blocks of `blockWidth` pixels from the
// sums of the pixel columns over that block row.
void AddBlockRow(std::vector<std::uint64_t>& table, int row, int columns, int blockWidth, int pictureWidth,
                 const std::uint32_t* columnSums)
{
    const std::uint64_t* above = &table[static_cast<std::size_t>(row) * (columns + 1)];
    std::uint64_t* here = &table[static_cast<std::size_t>(row + 1) * (columns + 1)];
    std::uint64_t runningSum = 0;
    for (int column = 0; column < columns; ++column) {
        const int lastX = std::min(pictureWidth, (column + 1) * blockWidth);
        for (int x = column * blockWidth; x < lastX; ++x) runningSum += columnSums[x];
        here[column + 1] = above[column + 1] + runningSum;
    }
}

}  // namespace

ReducedGrey::ReducedGrey(const Raster& picture)
    : axes(picture.Axes()),
      pictureWidth(picture.Width()),
      pictureHeight(picture.Height()),
      blockWidth(BlockSize(pictureWidth)),
      blockHeight(BlockSize(pictureHeight)),
      columns(CeilDiv(pictureWidth, blockWidth)),
      rows(CeilDiv(pictureHeight, blockHeight))
{
    if (picture.Empty()) return;
    const std::size_t tableSize = static_cast<std::size_t>(columns + 1) * (rows + 1);
    table.assign(tableSize, 0);
    // The sums of each pixel column over the rows of one block row: a column of at most
    // picture height / kMinBlocks pixels holds at most 765 times that.
    std::vector<std::uint32_t> columnSums(pictureWidth);
    std::vector<std::uint32_t> columnTransparency(pictureWidth);
    for (int row = 0; row < rows; ++row) {
        std::fill(columnSums.begin(), columnSums.end(), 0);
        bool transparent = false;
        const int lastY = std::min(pictureHeight, (row + 1) * blockHeight);
        for (int y = row * blockHeight; y < lastY; ++y)
            transparent = AddRow(picture.Row(y), pictureWidth, columnSums.data(), columnTransparency.data()) || transparent;
        AddBlockRow(table, row, columns, blockWidth, pictureWidth, columnSums.data());
        // The block rows above, all opaque, sum to 0 in a table made only now.
        if (transparent && transparencyTable.empty()) transparencyTable.assign(tableSize, 0);
        if (!transparencyTable.empty())
            AddBlockRow(transparencyTable, row, columns, blockWidth, pictureWidth, columnTransparency.data());
        if (transparent) std::fill(columnTransparency.begin(), columnTransparency.end(), 0);
    }
}

ReducedGrey::Box ReducedGrey::Sum(int column0, int column1, int row0, int row1) const
{
    assert(!Empty() && column0 < column1 && row0 < row1);
    // The upright columns run along the stored x, or along the stored y when the axes swap.
    const auto [x0, x1] = axes.swapped ? Stored(row0, row1, columns, axes.xFromFarEnd)
                                       : Stored(column0, column1, columns, axes.xFromFarEnd);
    const auto [y0, y1] =
        axes.swapped ? Stored(column0, column1, rows, axes.yFromFarEnd) : Stored(row0, row1, rows, axes.yFromFarEnd);
    const auto width = static_cast<std::uint64_t>(std::min(pictureWidth, x1 * blockWidth) - x0 * blockWidth);
    const auto height = static_cast<std::uint64_t>(std::min(pictureHeight, y1 * blockHeight) - y0 * blockHeight);
    return {Rectangle(table, x0, x1, y0, y1),
            transparencyTable.empty() ? 0 : Rectangle(transparencyTable, x0, x1, y0, y1), width * height};
}

std::array<std::uint32_t, 256> ReducedGrey::GreyLevelCounts() const
{
    std::array<std::uint32_t, 256> counts{};
    for (int row = 0; row < rows; ++row) {
        const auto height = static_cast<std::uint64_t>(std::min(pictureHeight, (row + 1) * blockHeight) - row * blockHeight);
        for (int column = 0; column < columns; ++column) {
            const std::uint64_t sum = Rectangle(table, column, column + 1, row, row + 1);
            const auto width =
                static_cast<std::uint64_t>(std::min(pictureWidth, (column + 1) * blockWidth) - column * blockWidth);
            // The mean of the block's grey levels: 0 to 255.
            ++counts[static_cast<std::size_t>(sum / (3 * width * height))];
        }
    }
    return counts;
}

}  // namespace velior
