#include "picture/dither.h"

#include <algorithm>
#include <array>

namespace velior {
namespace {

constexpr int kSixteenths = 16;
constexpr int kWhiteLevel = 255 * kSixteenths;
// Floyd-Steinberg: of a dot's error, 7/16 go to the next dot in the row, 3/16, 5/16 and 1/16 to
// the dots below behind it, below it and below ahead of it.
constexpr int kAhead = 7, kBelowBehind = 3, kBelow = 5;
constexpr int kWeights = 16;

// The blocks [first, last) of n that dot d of `dots` covers; at least one block.
std::pair<int, int> BoxOf(int d, int dots, int n)
{
    const auto first = static_cast<int>(static_cast<std::int64_t>(d) * n / dots);
    const auto last = static_cast<int>(static_cast<std::int64_t>(d + 1) * n / dots);
    return {first, std::max(last, first + 1)};
}

}  // namespace

LogoArea DitherLogoArea(const ReducedGrey& picture, int displayWidth, int displayHeight, int threshold)
{
    LogoArea area(displayWidth, displayHeight);
    const int width = area.DisplayWidth();
    const int height = area.DisplayHeight();
    if (picture.Empty() || width == 0 || height == 0) return area;

    std::array<std::pair<int, int>, kLogoAreaWidth> columnBoxes;
    for (int x = 0; x < width; ++x) columnBoxes[x] = BoxOf(x, width, picture.UprightColumns());
    const int blackBelow = std::clamp(threshold, kMinThreshold, kMaxThreshold) * kSixteenths;

    // Errors carried to this row and the next, one cell of margin at each end for the errors
    // that leave the picture.
    std::array<int, kLogoAreaWidth + 2> current{};
    std::array<int, kLogoAreaWidth + 2> next{};
    std::array<int, kLogoAreaWidth> means;
    for (int y = 0; y < height; ++y) {
        const auto [row0, row1] = BoxOf(y, height, picture.UprightRows());
        for (int x = 0; x < width; ++x) {
            const ReducedGrey::Box box = picture.Sum(columnBoxes[x].first, columnBoxes[x].second, row0, row1);
            // The mean grey in sixteenths, rounded: 16 x sum / (3 x pixels).
            means[x] = static_cast<int>((2 * kSixteenths * box.channelSum + 3 * box.pixels) / (6 * box.pixels));
        }
        const bool leftToRight = y % 2 == 0;
        const int step = leftToRight ? 1 : -1;
        for (int i = 0; i < width; ++i) {
            const int x = leftToRight ? i : width - 1 - i;
            const int cell = x + 1;
            const int level = means[x] + current[cell];
            const bool black = level < blackBelow;
            if (black) area.SetBlack(x, y);
            const int error = level - (black ? 0 : kWhiteLevel);
            const int ahead = error * kAhead / kWeights;
            const int belowBehind = error * kBelowBehind / kWeights;
            const int below = error * kBelow / kWeights;
            current[cell + step] += ahead;
            next[cell - step] += belowBehind;
            next[cell] += below;
            // What the divisions dropped goes here too, so that no error is lost.
            next[cell + step] += error - ahead - belowBehind - below;
        }
        current = next;
        next.fill(0);
    }
    return area;
}

}  // namespace velior
