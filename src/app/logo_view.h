#pragma once
// CLogoView: the main window's preview. It paints the logo area of the preview it is given (the
// main window's model owns it) at a whole number of device pixels per dot, without smoothing,
// centred on a light grey that bounds it (preview_fit.h, following Qt's device pixel ratio): what
// it shows is exactly what a write sends. Without a picture the area is all white. Whoever changes
// the preview repaints the view (update()). User-interface thread only.

#include <QFrame>

#include "picture/logo_preview.h"
#include "picture/preview_fit.h"

class CLogoView : public QFrame {
    Q_OBJECT

public:
    explicit CLogoView(QWidget* parent = nullptr);

    // The preview painted from now on; it outlives the view. Until one is given, all white.
    void SetPreview(const velior::LogoPreview& shown) { preview = &shown; }
    const velior::LogoPreview& Preview() const;
    // Where the logo area stands inside the frame, in device pixels, at the present size and ratio.
    velior::PreviewFit Fit() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const velior::LogoPreview* preview = nullptr;
};
