#include "picture/logo_preview.h"

#include <algorithm>
#include <utility>

#include "picture/auto_threshold.h"
#include "picture/proportions.h"

namespace velior {

void LogoPreview::LoadPicture(Raster decoded)
{
    reduced = ReducedGrey();
    orientation = decoded.PictureOrientation();
    picture = decoded.Oriented(TurnedClockwise(orientation, quarterTurns));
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

int LogoPreview::SetAutoThreshold()
{
    if (HasImage()) SetThreshold(AutoThreshold(Reduced()));
    return threshold;
}

void LogoPreview::SetHalftone(Halftone method)
{
    halftone = method;
    Redraw();
}

void LogoPreview::SetCentred(bool on)
{
    centred = on;
    Redraw();
}

void LogoPreview::SetNegative(bool on)
{
    negative = on;
    Redraw();
}

void LogoPreview::SetQuarterTurns(int turns)
{
    const int turned = (turns % 4 + 4) % 4;
    const bool sidesSwap = (turned - quarterTurns) % 2 != 0;
    quarterTurns = turned;
    if (!HasImage()) {
        Redraw();
        return;
    }
    picture = picture.Oriented(TurnedClockwise(orientation, quarterTurns));
    if (!reduced.Empty()) reduced.Orient(picture.PictureOrientation());
    if (keepProportions && sidesSwap) {
        SetLogoWidth(displayHeight);
        return;
    }
    Redraw();
}

void LogoPreview::TurnClockwise()
{
    SetQuarterTurns(quarterTurns + 1);
}

const ReducedGrey& LogoPreview::Reduced()
{
    if (reduced.Empty()) reduced = ReducedGrey(picture);
    return reduced;
}

void LogoPreview::Redraw()
{
    if (picture.Empty()) {
        area = LogoArea(displayWidth, displayHeight);
    } else {
        area = halftone == Halftone::NONE
                   ? DrawLogoArea(picture, displayWidth, displayHeight, threshold, negative)
                   : DitherLogoArea(Reduced(), displayWidth, displayHeight, threshold, halftone, negative);
        hasBlackAndWhite = true;
        appliedThreshold = threshold;
    }
    if (centred) area.Centre();
}

}  // namespace velior
