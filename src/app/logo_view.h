#pragma once
// CLogoView: the main window's preview. It owns the picture the user chose and the preview state
// built on it (display size, threshold, the black-and-white logo area), and paints the 192 x 200
// logo area at a whole number of device pixels per dot, without smoothing, centred on a light grey
// that bounds it (preview_fit.h, following Qt's device pixel ratio): what it shows is exactly what
// a write sends. Without a picture the area is all white. Every change repaints it.
// User-interface thread only.

#include <QFrame>
#include <QString>
#include <string>

#include "picture/logo_preview.h"
#include "picture/preview_fit.h"
#include "picture/picture_file.h"

class CLogoView : public QFrame {
    Q_OBJECT

public:
    explicit CLogoView(QWidget* parent = nullptr);

    // Decodes the file and makes it the picture, upright and unturned. A file that cannot be used
    // leaves the picture and the logo as they were (picture_change.h).
    velior::DecodeOutcome LoadPicture(const QString& path);
    // The same for a name as the system's bytes, which need not be UTF-8 (a command line's).
    velior::DecodeOutcome LoadPicture(const std::string& systemPath);
    void SetLogoSize(int width, int height);  // dots: 0 to 192 and 0 to 200
    // One side as its slider moves; while proportions are kept, the other follows (LogoPreview).
    void SetLogoWidth(int width);
    void SetLogoHeight(int height);
    void SetKeepProportions(bool keep);  // "Сохранять пропорции"
    void SetThreshold(int threshold);    // 0 to 255
    void SetDither(bool dither);         // "Полутона"
    void SetHalftone(velior::Halftone method);
    void SetCentred(bool centred);    // "По центру"
    void SetNegative(bool negative);  // "Негатив"
    int SetAutoThreshold();           // "Авто": the level it set
    void TurnClockwise();             // "Повернуть"

    const velior::LogoPreview& Preview() const { return preview; }
    // Where the logo area stands inside the frame, in device pixels, at the present size and ratio.
    velior::PreviewFit Fit() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    velior::LogoPreview preview;
    std::string picturePath;  // the picture's file, as the system's bytes; empty: none
};
