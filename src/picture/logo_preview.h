#pragma once
// The state behind the logo preview, without a widget: the loaded picture, the display size, the
// threshold and the two choices of the window ("Сохранять пропорции", "Полутона"), and the logo
// area they give (the black-and-white picture as shown and sent). The area is redrawn at once by
// every change; a redraw reads only what the display's dots need (under a millisecond for any
// picture size), so a slider can call in on every move. Every front end (the windows, velior-cli)
// keeps its logo here, so that they all show and send the same dots.

#include "picture/logo_area.h"
#include "picture/raster.h"
#include "picture/reduced_grey.h"

namespace velior {

inline constexpr int kDefaultThreshold = 127;

class LogoPreview {
public:
    // Takes a decoded picture, or an empty raster for a file that could not be decoded (present,
    // but without an image). Drops the previous picture and its black-and-white copy. A decoded
    // picture gets its black-and-white copy at once, at whatever threshold (0 gives all white).
    // While proportions are kept, the height follows the width by the new picture's proportion.
    void LoadPicture(Raster picture);
    // No picture any more: the picture's memory is released here, so that the next one can be
    // decoded without two pictures in memory at once.
    void DropPicture();
    // Width 0 to 192 and height 0 to 200 dots; values outside are clamped. Both as given, whether
    // or not proportions are kept.
    void SetLogoSize(int width, int height);
    // One side as the user moves it: while proportions are kept and there is an image, the other
    // side follows (proportions.h); otherwise it stays.
    void SetLogoWidth(int width);
    void SetLogoHeight(int height);
    // Turning it on fits the height to the width at once.
    void SetKeepProportions(bool keep);
    // 0 to 255; values outside are clamped. A dot is black when its grey level is below it; when
    // dithering, the level that divides black from white.
    void SetThreshold(int threshold);
    // Dithering (dither.h) instead of the threshold alone. The first time it is on for a picture,
    // the picture is reduced once (reduced_grey.h); the reduced copy goes with the picture.
    void SetDither(bool dither);

    bool HasPicture() const { return hasPicture; }
    bool HasImage() const { return !picture.Empty(); }
    // A decoded picture has been loaded and turned into black and white: the logo can be written.
    bool HasBlackAndWhite() const { return hasBlackAndWhite; }
    int DisplayWidth() const { return displayWidth; }
    int DisplayHeight() const { return displayHeight; }
    int Threshold() const { return threshold; }
    bool KeepsProportions() const { return keepProportions; }
    bool Dithers() const { return dither; }
    // The threshold the current black-and-white copy was made with; 0 after a load until it is made.
    int AppliedThreshold() const { return appliedThreshold; }
    // All white while there is no black-and-white picture.
    const LogoArea& Area() const { return area; }

private:
    void Redraw();

    Raster picture;
    ReducedGrey reduced;  // made when dithering first needs it
    bool hasPicture = false;
    bool hasBlackAndWhite = false;
    int displayWidth = kLogoAreaWidth;
    int displayHeight = kLogoAreaHeight;
    int threshold = kDefaultThreshold;
    bool keepProportions = false;
    bool dither = false;
    int appliedThreshold = 0;
    LogoArea area{kLogoAreaWidth, kLogoAreaHeight};
};

}  // namespace velior
