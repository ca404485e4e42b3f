#include "picture/dither.h"

#include <algorithm>
#include <array>

namespace velior {
namespace {

constexpr int kSixteenths = 16;
constexpr int kWhiteLevel = 255 * kSixteenths;

// Where a share of a dot's error goes: `ahead` dots further along the row (negative: behind),
// `down` rows below, weight / divisor of the error.
struct Share {
    int ahead;
    int down;
    int weight;
};

template <std::size_t kShares>
struct Diffusion {
    std::array<Share, kShares> shares;
    int divisor;
    // The last share also takes what the divisions of the others dropped, so that no error is lost.
    bool lastTakesRest;
    bool serpentine;
};

constexpr Diffusion<4> kFloydSteinberg{{{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}}, 16, true, true};
constexpr Diffusion<6> kAtkinson{{{{1, 0, 1}, {2, 0, 1}, {-1, 1, 1}, {0, 1, 1}, {1, 1, 1}, {0, 2, 1}}}, 8, false, false};
constexpr int kMaxReach = 2;  // dots ahead or behind, and rows down, that an error can reach

constexpr int kBayerSize = 8;
constexpr std::array<std::array<int, kBayerSize>, kBayerSize> kBayer = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};
// Cell m of the 64 moves the threshold by 4m + 2 - 128 grey levels: the 64 cells spread evenly
// over the levels, centred on the threshold.
constexpr int kBayerStep = 4 * kSixteenths;
constexpr int kBayerShift = (2 - 128) * kSixteenths;

// The blocks [first, last) of n that dot d of `dots` covers; at least one block.
std::pair<int, int> BoxOf(int d, int dots, int n)
{
    const auto first = static_cast<int>(static_cast<std::int64_t>(d) * n / dots);
    const auto last = static_cast<int>(static_cast<std::int64_t>(d + 1) * n / dots);
    return {first, std::max(last, first + 1)};
}

// The mean greys of the display's dots, in sixteenths, one row at a time.
class BoxMeans {
public:
    // overInk: the picture laid over ink instead of white.
    BoxMeans(const ReducedGrey& picture, int width, int height, bool overInk)
        : picture(picture), width(width), height(height), overInk(overInk)
    {
        for (int x = 0; x < width; ++x) columnBoxes[x] = BoxOf(x, width, picture.UprightColumns());
    }

    const std::array<int, kLogoAreaWidth>& Row(int y)
    {
        const auto [row0, row1] = BoxOf(y, height, picture.UprightRows());
        for (int x = 0; x < width; ++x) {
            const ReducedGrey::Box box = picture.Sum(columnBoxes[x].first, columnBoxes[x].second, row0, row1);
            const std::uint64_t sum = overInk ? box.ChannelSumOverInk() : box.channelSum;
            // Rounded: 16 x sum / (3 x pixels).
            means[x] = static_cast<int>((2 * kSixteenths * sum + 3 * box.pixels) / (6 * box.pixels));
        }
        return means;
    }

private:
    const ReducedGrey& picture;
    int width;
    int height;
    bool overInk;
    std::array<std::pair<int, int>, kLogoAreaWidth> columnBoxes;
    std::array<int, kLogoAreaWidth> means;
};

// The diffusion is a constant of the code, so that the loop over its shares unrolls and its
// divisions become shifts: this runs for every dot at every slider move.
template <const auto& diffusion>
void Diffuse(BoxMeans& means, int blackBelow, LogoArea& area)
{
    const int width = area.DisplayWidth();
    // Errors carried to this row and the ones below, with a margin at each end for the errors that
    // leave the picture.
    constexpr int kCells = kLogoAreaWidth + 2 * kMaxReach;
    std::array<std::array<int, kCells>, kMaxReach + 1> errors{};
    for (int y = 0; y < area.DisplayHeight(); ++y) {
        const std::array<int, kLogoAreaWidth>& row = means.Row(y);
        const bool leftToRight = !diffusion.serpentine || y % 2 == 0;
        const int step = leftToRight ? 1 : -1;
        for (int i = 0; i < width; ++i) {
            const int x = leftToRight ? i : width - 1 - i;
            const int cell = x + kMaxReach;
            const int level = row[x] + errors[0][cell];
            const bool black = level < blackBelow;
            if (black) area.SetBlack(x, y);
            const int error = level - (black ? 0 : kWhiteLevel);
            int given = 0;
            for (std::size_t s = 0; s < diffusion.shares.size(); ++s) {
                const Share& share = diffusion.shares[s];
                const bool rest = diffusion.lastTakesRest && s + 1 == diffusion.shares.size();
                const int part = rest ? error - given : error * share.weight / diffusion.divisor;
                errors[share.down][cell + share.ahead * step] += part;
                given += part;
            }
        }
        std::rotate(errors.begin(), errors.begin() + 1, errors.end());
        errors.back().fill(0);
    }
}

void Order(BoxMeans& means, int blackBelow, LogoArea& area)
{
    for (int y = 0; y < area.DisplayHeight(); ++y) {
        const std::array<int, kLogoAreaWidth>& row = means.Row(y);
        const std::array<int, kBayerSize>& cells = kBayer[y % kBayerSize];
        for (int x = 0; x < area.DisplayWidth(); ++x) {
            // The moved threshold would reach past white and below black: pure white and pure
            // black meet the threshold itself.
            const bool solid = row[x] == 0 || row[x] == kWhiteLevel;
            const int level = solid ? blackBelow : blackBelow + kBayerShift + kBayerStep * cells[x % kBayerSize];
            if (row[x] < level) area.SetBlack(x, y);
        }
    }
}

}  // namespace

LogoArea DitherLogoArea(const ReducedGrey& picture, int displayWidth, int displayHeight, int threshold,
                        Halftone method, bool negative)
{
    LogoArea area(displayWidth, displayHeight);
    const int width = area.DisplayWidth();
    const int height = area.DisplayHeight();
    if (picture.Empty() || width == 0 || height == 0) return area;

    BoxMeans means(picture, width, height, negative);
    const int blackBelow = std::clamp(threshold, kMinThreshold, kMaxThreshold) * kSixteenths;
    switch (method) {
        case Halftone::NONE:
            for (int y = 0; y < height; ++y) {
                const std::array<int, kLogoAreaWidth>& row = means.Row(y);
                for (int x = 0; x < width; ++x)
                    if (row[x] < blackBelow) area.SetBlack(x, y);
            }
            break;
        case Halftone::FLOYD_STEINBERG:
            Diffuse<kFloydSteinberg>(means, blackBelow, area);
            break;
        case Halftone::ATKINSON:
            Diffuse<kAtkinson>(means, blackBelow, area);
            break;
        case Halftone::ORDERED:
            Order(means, blackBelow, area);
            break;
    }
    if (negative) area.Invert();
    return area;
}

}  // namespace velior
