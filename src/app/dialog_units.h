#pragma once
// Window geometry in dialog units, the measure the program's dialog layouts are drawn in: a
// horizontal unit is a quarter of the dialog font's average character width, a vertical unit an
// eighth of its height. Converting them from the font in use keeps every control in proportion to
// its text, whichever font the system gives.

#include <QFont>
#include <QRect>
#include <QSize>

class QWidget;

namespace velior {

inline constexpr int kDialogFontPoints = 8;

class DialogUnits {
public:
    // The units of `font`, measured as the average width of the Latin letters and the line height.
    explicit DialogUnits(const QFont& font);

    int X(int units) const;  // horizontal units to pixels, rounded
    int Y(int units) const;  // vertical units to pixels, rounded
    QRect Rect(int x, int y, int width, int height) const;
    QSize Size(int width, int height) const;
    void Place(QWidget& widget, int x, int y, int width, int height) const;

private:
    int baseX;  // pixels per 4 horizontal units
    int baseY;  // pixels per 8 vertical units
};

// The dialogs' font: the system's user-interface font at kDialogFontPoints.
QFont DialogFont();

// Gives a dialog its font and its fixed client size (it cannot be resized), and returns the units
// in which its controls are then placed.
DialogUnits SetUpDialog(QWidget& dialog, int width, int height);

}  // namespace velior
