#pragma once
// The state behind the logo preview, without a widget: the loaded picture, the display size, the
// threshold and the choices of the window ("Сохранять пропорции", "Полутона" and its method, "По
// центру", "Негатив", "Повернуть"), and the logo area they give (the black-and-white picture as
// shown and sent). The area is redrawn at once by every change; a redraw reads only what the
// display's dots need (under a millisecond for any picture size), so a slider can call in on every
// move. Every front end (the windows, velior-cli) keeps its logo here, so that they all show and
// send the same dots. At start every choice is off, which gives the plain threshold's dots.

#include "picture/dither.h"
#include "picture/dot_block.h"
#include "picture/logo_area.h"
#include "picture/raster.h"
#include "picture/reduced_grey.h"

namespace velior {

class LogoPreview {
public:
    // Takes a decoded picture, or an empty raster for a file that could not be decoded (present,
    // but without an image). Drops the previous picture and its black-and-white copy. A decoded
    // picture gets its black-and-white copy at once, at whatever threshold (0 gives all white).
    // The turn set stays and applies to the new picture, after its own (EXIF) orientation.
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
    // 0 to 255; values outside are clamped. A dot is black when its grey level is below it; with a
    // halftone, the level that divides black from white.
    void SetThreshold(int threshold);
    // "Авто": sets the threshold by Otsu's method over the reduced picture (auto_threshold.h) and
    // returns it. Without an image nothing changes and the threshold is returned as it is.
    int SetAutoThreshold();
    // The halftone method (dither.h), NONE for the threshold alone. The first time a halftone or
    // the automatic threshold needs it, the picture is reduced once (reduced_grey.h); the reduced
    // copy goes with the picture.
    void SetHalftone(Halftone method);
    // "По центру": the logo in the middle of the area's width instead of at its left edge.
    void SetCentred(bool centred);
    // "Негатив": ink and paper of the picture swapped, inside the logo's width and height only;
    // transparency stays paper (DrawLogoArea, DitherLogoArea).
    void SetNegative(bool negative);
    // "Повернуть": the picture turned by quarterTurns x 90 degrees clockwise after its own (EXIF)
    // orientation; any integer, taken modulo 4 (negative turns anticlockwise). The turn is made in
    // the lookups, never by a copy of the picture. The proportions kept from now on are the turned
    // picture's; while they are kept and the turn swaps the picture's sides, the logo's sides swap
    // too (its width becomes the old height, the height follows it), so the logo turns as a whole.
    // Without kept proportions the size stays as set.
    void SetQuarterTurns(int quarterTurns);
    // One more quarter turn clockwise: what the button does on each press.
    void TurnClockwise();
    // A text logo's dots, alone or above or below the picture; an empty block for none. The text
    // takes its rows first: the picture gets the rows left of the area's 200 (with kept proportions
    // its width follows), keeps its own threshold, halftone and negative, and stands at the left of
    // the text's width. "По центру" moves the two together.
    void SetText(DotBlock block, TextPosition position);

    bool HasPicture() const { return hasPicture; }
    bool HasImage() const { return !picture.Empty(); }
    // A decoded picture has been loaded and turned into black and white: the logo can be written.
    // A text alone can be written too.
    bool HasBlackAndWhite() const { return hasBlackAndWhite || HasText(); }
    bool HasText() const { return !text.Empty(); }
    int DisplayWidth() const { return displayWidth; }
    int DisplayHeight() const { return displayHeight; }
    int Threshold() const { return threshold; }
    bool KeepsProportions() const { return keepProportions; }
    Halftone HalftoneMethod() const { return halftone; }
    bool Centred() const { return centred; }
    bool Negative() const { return negative; }
    // 0 to 3 quarter turns clockwise.
    int QuarterTurns() const { return quarterTurns; }
    // The threshold the current black-and-white copy was made with; 0 after a load until it is made.
    int AppliedThreshold() const { return appliedThreshold; }
    // All white while there is no black-and-white picture.
    const LogoArea& Area() const { return area; }

private:
    void Redraw();
    // The picture's dots at the size it has beside the text.
    LogoArea PictureArea();
    void LayText(const LogoArea& pictureArea);
    const ReducedGrey& Reduced();

    Raster picture;                                // shown by `orientation` turned by `quarterTurns`
    Orientation orientation = Orientation::TOP_LEFT;  // the picture's own, as decoded
    ReducedGrey reduced;                           // made when a halftone or "Авто" first needs it
    bool hasPicture = false;
    bool hasBlackAndWhite = false;
    int displayWidth = kLogoAreaWidth;
    int displayHeight = kLogoAreaHeight;
    int threshold = kDefaultThreshold;
    bool keepProportions = false;
    Halftone halftone = Halftone::NONE;
    bool centred = false;
    bool negative = false;
    int quarterTurns = 0;
    int appliedThreshold = 0;
    DotBlock text;
    TextPosition textPosition = TextPosition::ABOVE;
    LogoArea area{kLogoAreaWidth, kLogoAreaHeight};
};

// A text logo's dots (src/text) and where they go against the picture; no dots for none.
struct LogoText {
    DotBlock dots;
    TextPosition position = TextPosition::ABOVE;
};

// The text alone, without a picture; centred: "По центру".
LogoArea MakeTextOnlyLogo(const LogoText& text, bool centred);

}  // namespace velior
