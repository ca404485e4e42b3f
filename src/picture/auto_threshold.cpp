#include "picture/auto_threshold.h"

#include <cstdint>

#include "picture/logo_area.h"

namespace velior {

int OtsuThreshold(const std::array<std::uint32_t, 256>& greyLevelCounts)
{
    std::int64_t total = 0, totalSum = 0;
    for (int level = 0; level < 256; ++level) {
        total += greyLevelCounts[level];
        totalSum += static_cast<std::int64_t>(level) * greyLevelCounts[level];
    }
    // The dark class holds the levels up to `last`. Its variance from the light class, times
    // total^2, is (totalSum x darkCount - total x darkSum)^2 / (darkCount x lightCount): the
    // difference is exact in integers, so cuts that part the same levels score exactly the same.
    std::int64_t darkCount = 0, darkSum = 0;
    double best = 0;
    int bestLast = -1;
    for (int last = 0; last < 255; ++last) {
        darkCount += greyLevelCounts[last];
        darkSum += static_cast<std::int64_t>(last) * greyLevelCounts[last];
        const std::int64_t lightCount = total - darkCount;
        if (darkCount == 0 || lightCount == 0) continue;
        const auto apart = static_cast<double>(totalSum * darkCount - total * darkSum);
        const double score = apart * apart / (static_cast<double>(darkCount) * static_cast<double>(lightCount));
        if (score > best) {
            best = score;
            bestLast = last;
        }
    }
    if (bestLast < 0) return kDefaultThreshold;
    // The cut scores the same across the empty levels after it.
    int gapEnd = bestLast;
    while (gapEnd + 1 < 255 && greyLevelCounts[gapEnd + 1] == 0) ++gapEnd;
    return (bestLast + gapEnd) / 2 + 1;
}

int AutoThreshold(const ReducedGrey& picture)
{
    return picture.Empty() ? kDefaultThreshold : OtsuThreshold(picture.GreyLevelCounts());
}

}  // namespace velior
