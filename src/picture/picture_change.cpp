#include "picture/picture_change.h"

#include <utility>

namespace velior {

DecodeOutcome ChangePicture(LogoPreview& preview, std::string& picturePath, const std::string& path,
                            const PictureDecode& decode)
{
    const int width = preview.DisplayWidth();
    const int height = preview.DisplayHeight();
    bool dropped = false;
    DecodedPicture decoded = decode(path, [&] {
        preview.DropPicture();
        dropped = true;
    });
    if (decoded.result == PICTURE_DECODED) {
        // Without a picture the turn changes no size: the new picture starts unturned, its size
        // following its own proportion while proportions are kept.
        if (!dropped) preview.DropPicture();
        preview.SetQuarterTurns(0);
        preview.LoadPicture(std::move(decoded.raster));
        picturePath = path;
        return {};
    }
    if (dropped && !picturePath.empty()) {
        // The turn set stays in the preview and applies to the picture read again.
        DecodedPicture again = decode(picturePath, {});
        if (again.result == PICTURE_DECODED) {
            preview.LoadPicture(std::move(again.raster));
            preview.SetLogoSize(width, height);
        } else {
            picturePath.clear();
        }
    }
    return decoded.Outcome();
}

}  // namespace velior
