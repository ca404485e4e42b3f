/*
 * Turns a picture, a text and the window's settings into one logo area. A setter stores its value
 * and, where the dots can change, ends in Redraw, which rebuilds the area from nothing:
 * PictureArea draws the picture, LayText joins the text to it, and centring comes last. With
 * proportions kept, SetLogoWidth and SetLogoHeight work out the other side before SetLogoSize
 * clamps and stores both.
 */
#include "picture/logo_preview.h"

#include <algorithm>
#include <utility>

#include "picture/auto_threshold.h"
#include "picture/proportions.h"

namespace velior {

void LogoPreview::LoadPicture(Raster decoded)
{
    // Reduced() rebuilds only an empty copy, so one left here would dither the previous picture's
    // grey levels.
    reduced = ReducedGrey();
    orientation = decoded.PictureOrientation();
    picture = decoded.Oriented(TurnedClockwise(orientation, quarterTurns));
    hasPicture = true;
    hasBlackAndWhite = false;
    appliedThreshold = 0;
    // SetLogoWidth ends in a redraw of its own, hence the return.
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
    // The remainder of a negative number is negative in C++, so 4 is added before the second one:
    // -1 gives 3, and -5 gives 3 too.
    const int turned = (turns % 4 + 4) % 4;
    // An odd difference swaps the sides, whatever its sign: from 3 to 0 it is -3, whose remainder
    // -1 still counts.
    const bool sidesSwap = (turned - quarterTurns) % 2 != 0;
    quarterTurns = turned;
    if (!HasImage()) {
        Redraw();
        return;
    }
    // Counted from the picture's own orientation, not its present one, since quarterTurns is the
    // whole turn and would otherwise add up.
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

void LogoPreview::SetText(DotBlock block, TextPosition position)
{
    text = std::move(block);
    textPosition = position;
    Redraw();
}

LogoArea LogoPreview::PictureArea()
{
    int width = displayWidth;
    int height = displayHeight;
    // The text's rows come off first: a 40-row text leaves 160, so a 192 x 200 picture is drawn
    // 192 x 160 without kept proportions. The stored display size is untouched and applies again
    // once the text goes.
    const int room = kLogoAreaHeight - std::min(text.Height(), kLogoAreaHeight);
    if (height > room) {
        const bool follows = keepProportions && HasImage();
        const LogoSize fitted =
            follows ? FitToHeight(room, picture.UprightWidth(), picture.UprightHeight()) : LogoSize{width, room};
        width = fitted.width;
        height = fitted.height;
    }
    // Returning before the flags are set keeps an undecodable file from counting as black and
    // white.
    if (picture.Empty()) return LogoArea(width, height);
    hasBlackAndWhite = true;
    appliedThreshold = threshold;
    return halftone == Halftone::NONE ? DrawLogoArea(picture, width, height, threshold, negative)
                                      : DitherLogoArea(Reduced(), width, height, threshold, halftone, negative);
}

void LogoPreview::LayText(const LogoArea& pictureArea)
{
    // Without an image the picture has no rows: the text stands alone.
    const int pictureHeight = HasImage() ? pictureArea.DisplayHeight() : 0;
    const int pictureWidth = HasImage() ? pictureArea.DisplayWidth() : 0;
    const int textHeight = std::min(text.Height(), kLogoAreaHeight - pictureHeight);
    // As wide as the wider of the two, because SetBlack ignores dots outside the rectangle.
    area = LogoArea(std::max(pictureWidth, text.Width()), pictureHeight + textHeight);
    const int textTop = textPosition == TextPosition::ABOVE ? 0 : pictureHeight;
    const int pictureTop = textPosition == TextPosition::ABOVE ? textHeight : 0;
    for (int y = 0; y < textHeight; ++y)
        for (int x = 0; x < text.Width(); ++x)
            if (text.IsBlack(x, y)) area.SetBlack(x, textTop + y);
    for (int y = 0; y < pictureHeight; ++y)
        for (int x = 0; x < pictureWidth; ++x)
            if (pictureArea.IsBlack(x, y)) area.SetBlack(x, pictureTop + y);
}

void LogoPreview::Redraw()
{
    if (text.Empty()) {
        area = PictureArea();
    } else {
        LayText(PictureArea());
    }
    // The area was just redrawn at the left edge, so switching centring off needs no shift back.
    if (centred) area.Centre();
}

LogoArea MakeTextOnlyLogo(const LogoText& text, bool centred)
{
    LogoPreview preview;
    preview.SetCentred(centred);
    preview.SetText(text.dots, text.position);
    return preview.Area();
}

}  // namespace velior
