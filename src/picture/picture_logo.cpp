#include "picture/picture_logo.h"

namespace velior {

PictureLogo MakePictureLogo(const std::string& path, const LogoSettings& settings, const LogoText& text)
{
    DecodedPicture decoded = DecodePicture(path);
    LogoPreview preview;
    // Everything but the picture first, so that the area is drawn once, at the load, where the
    // turn is applied before the height follows the width of the turned picture.
    preview.SetLogoSize(settings.width, settings.height);
    preview.SetThreshold(settings.threshold);
    preview.SetHalftone(settings.halftone);
    preview.SetCentred(settings.centred);
    preview.SetNegative(settings.negative);
    preview.SetQuarterTurns(settings.quarterTurns);
    preview.SetKeepProportions(settings.fit);
    preview.SetText(text.dots, text.position);
    preview.LoadPicture(std::move(decoded.raster));
    if (settings.autoThreshold) preview.SetAutoThreshold();
    return {decoded.result, preview.Area(), decoded.extent, preview.Threshold()};
}

}  // namespace velior
