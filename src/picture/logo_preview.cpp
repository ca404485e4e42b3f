#include "picture/logo_preview.h"

#include <algorithm>
#include <utility>

namespace velior {

void LogoPreview::LoadPicture(Raster decoded)
{
    picture = std::move(decoded);
    hasPicture = true;
    hasBlackAndWhite = false;
    appliedThreshold = 0;
    Redraw();
}

void LogoPreview::DropPicture()
{
    picture = Raster();
    hasPicture = false;
    hasBlackAndWhite = false;
    appliedThreshold = 0;
    Redraw();
}

void LogoPreview::SetLogoSize(int width, int height)
{
    displayWidth = std::clamp(width, 0, kLogoAreaWidth);
    displayHeight = std::clamp(height, 0, kLogoAreaHeight);
    Redraw();
}

void LogoPreview::SetThreshold(int value)
{
    threshold = std::clamp(value, kMinThreshold, kMaxThreshold);
    Redraw();
}

void LogoPreview::Redraw()
{
    if (picture.Empty()) {
        area = LogoArea(displayWidth, displayHeight);
        return;
    }
    area = DrawLogoArea(picture, displayWidth, displayHeight, threshold);
    hasBlackAndWhite = true;
    appliedThreshold = threshold;
}

}  // namespace velior
