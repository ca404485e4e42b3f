#include "picture/picture_logo.h"

namespace velior {

PictureLogo MakePictureLogo(const std::string& path, const LogoSettings& settings)
{
    DecodedPicture decoded = DecodePicture(path);
    LogoPreview preview;
    // Everything but the picture first, so that the area is drawn once, at the load (where the
    // height follows the width when the proportion is kept).
    preview.SetLogoSize(settings.width, settings.height);
    preview.SetThreshold(settings.threshold);
    preview.SetDither(settings.dither);
    preview.SetKeepProportions(settings.fit);
    preview.LoadPicture(std::move(decoded.raster));
    return {decoded.result, preview.Area(), decoded.extent};
}

}  // namespace velior
