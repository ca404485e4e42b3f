// The yardstick of the first-paint benchmark: a bare Qt Widgets window of the main window's size.

#include <QApplication>
#include <QWidget>

#include "first_paint_probe.h"

int main(int argc, char** argv)
{
    constexpr int kWidth = 350;
    constexpr int kHeight = 460;
    QApplication app(argc, argv);
    velior::bench::FirstPaintProbe probe;
    app.installEventFilter(&probe);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Velior"));
    window.resize(kWidth, kHeight);
    window.show();
    return app.exec();
}
