#include "app/dialog_units.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

namespace velior {
namespace {

constexpr int kUnitsPerBaseX = 4;
constexpr int kUnitsPerBaseY = 8;
constexpr char kAverageSample[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kAverageSampleHalf = 26;

// a * b / c rounded to the nearest integer, the way dialog units have always been scaled.
int MulDiv(int a, int b, int c)
{
    const long long product = static_cast<long long>(a) * b;
    const long long rounded = product >= 0 ? product + c / 2 : product - c / 2;
    return static_cast<int>(rounded / c);
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    // Half the sample's width over 26, rounded: the average character width, rounded to a whole pixel.
    baseX = (metrics.horizontalAdvance(QString::fromLatin1(kAverageSample)) / kAverageSampleHalf + 1) / 2;
    baseY = metrics.height();
}

int DialogUnits::X(int units) const
{
    return MulDiv(units, baseX, kUnitsPerBaseX);
}

int DialogUnits::Y(int units) const
{
    return MulDiv(units, baseY, kUnitsPerBaseY);
}

QRect DialogUnits::Rect(int x, int y, int width, int height) const
{
    return {X(x), Y(y), X(width), Y(height)};
}

QSize DialogUnits::Size(int width, int height) const
{
    return {X(width), Y(height)};
}

void DialogUnits::Place(QWidget& widget, int x, int y, int width, int height) const
{
    widget.setGeometry(Rect(x, y, width, height));
}

QFont DialogFont()
{
    QFont font = QApplication::font();
    font.setPointSize(kDialogFontPoints);
    return font;
}

DialogUnits SetUpDialog(QWidget& dialog, int width, int height)
{
    const QFont font = DialogFont();
    dialog.setFont(font);
    const DialogUnits units(font);
    dialog.setFixedSize(units.Size(width, height));
    return units;
}

}  // namespace velior
