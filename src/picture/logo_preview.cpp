#include "picture/logo_preview.h"

#include <algorithm>
#include <utility>

#include "picture/dither.h"
#include "picture/proportions.h"

namespace velior {

void LogoPreview::LoadPicture(Raster decoded)
{
    reduced = ReducedGrey();
    picture = std::move(decoded);
    hasPicture = true;
    hasBlackAndWhite = false;
    appliedThreshold = 0;
    if (keepProportions && HasImage()) {
        SetLogoWidth(displayWidth);
        return;
    }
    Redraw();
}

void LogoPreview::DropPicture()
{
    reduced = ReducedGrey();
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

void LogoPreview::SetLogoWidth(int width)
{
    if (!keepProportions || !HasImage()) {
        SetLogoSize(width, displayHeight);
        return;
    }
    const LogoSize fitted = FitToWidth(width, picture.UprightWidth(), picture.UprightHeight());
    SetLogoSize(fitted.width, fitted.height);
}

void LogoPreview::SetLogoHeight(int height)
{
    if (!keepProportions || !HasImage()) {
        SetLogoSize(displayWidth, height);
        return;
    }
    const LogoSize fitted = FitToHeight(height, picture.UprightWidth(), picture.UprightHeight());
    SetLogoSize(fitted.width, fitted.height);
}

void LogoPreview::SetKeepProportions(bool keep)
{
    keepProportions = keep;
    if (keep) SetLogoWidth(displayWidth);
}

void LogoPreview::SetThreshold(int value)
{
    threshold = std::clamp(value, kMinThreshold, kMaxThreshold);
    Redraw();
}

void LogoPreview::SetDither(bool on)
{
    dither = on;
    Redraw();
}

void LogoPreview::Redraw()
{
    if (picture.Empty()) {
        area = LogoArea(displayWidth, displayHeight);
        return;
    }
    if (dither) {
        if (reduced.Empty()) reduced = ReducedGrey(picture);
        area = DitherLogoArea(reduced, displayWidth, displayHeight, threshold);
    } else {
        area = DrawLogoArea(picture, displayWidth, displayHeight, threshold);
    }
    hasBlackAndWhite = true;
    appliedThreshold = threshold;
}

}  // namespace velior
