#include "picture/preview_fit.h"

#include <algorithm>

#include "picture/logo_area.h"

namespace velior {

PreviewFit FitPreview(int controlWidth, int controlHeight)
{
    const int scale = std::max(1, std::min(controlWidth / kLogoAreaWidth, controlHeight / kLogoAreaHeight));
    // A control smaller than the area keeps its top-left dots in view.
    return {scale, std::max(0, (controlWidth - kLogoAreaWidth * scale) / 2),
            std::max(0, (controlHeight - kLogoAreaHeight * scale) / 2)};
}

}  // namespace velior
