#pragma once
// The state behind the logo preview, without a widget: the loaded picture, the display size and
// the threshold, and the logo area they give (the black-and-white picture as shown and sent).
// The area is redrawn at once by every change; a redraw reads only the display's dots from the
// picture (under a millisecond for any picture size), so a slider can call in on every move.

#include "picture/logo_area.h"
#include "picture/raster.h"

namespace velior {

inline constexpr int kDefaultThreshold = 127;

class LogoPreview {
public:
    // Takes a decoded picture, or an empty raster for a file that could not be decoded (present,
    // but without an image). Drops the previous picture and its black-and-white copy. A decoded
    // picture gets its black-and-white copy at once, at whatever threshold (0 gives all white).
    void LoadPicture(Raster picture);
    // No picture any more: the picture's memory is released here, so that the next one can be
    // decoded without two pictures in memory at once.
    void DropPicture();
    // Width 0 to 192 and height 0 to 200 dots; values outside are clamped.
    void SetLogoSize(int width, int height);
    // 0 to 255; values outside are clamped. A dot is black when its grey level is below it.
    void SetThreshold(int threshold);

    bool HasPicture() const { return hasPicture; }
    bool HasImage() const { return !picture.Empty(); }
    // A decoded picture has been loaded and turned into black and white: the logo can be written.
    bool HasBlackAndWhite() const { return hasBlackAndWhite; }
    int DisplayWidth() const { return displayWidth; }
    int DisplayHeight() const { return displayHeight; }
    int Threshold() const { return threshold; }
    // The threshold the current black-and-white copy was made with; 0 after a load until it is made.
    int AppliedThreshold() const { return appliedThreshold; }
    // All white while there is no black-and-white picture.
    const LogoArea& Area() const { return area; }

private:
    void Redraw();

    Raster picture;
    bool hasPicture = false;
    bool hasBlackAndWhite = false;
    int displayWidth = kLogoAreaWidth;
    int displayHeight = kLogoAreaHeight;
    int threshold = kDefaultThreshold;
    int appliedThreshold = 0;
    LogoArea area{kLogoAreaWidth, kLogoAreaHeight};
};

}  // namespace velior
