#include "picture/picture_logo.h"

namespace velior {

PictureLogo MakePictureLogo(const QString& path, const LogoSettings& settings)
{
    DecodedPicture decoded = DecodePicture(path);
    LogoPreview preview;
    // Size and threshold first, so that the area is drawn once, at the load.
    preview.SetLogoSize(settings.width, settings.height);
    preview.SetThreshold(settings.threshold);
    preview.LoadPicture(std::move(decoded.raster));
    return {decoded.result, preview.Area()};
}

}  // namespace velior
