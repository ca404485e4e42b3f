// The yardstick of the first-paint benchmark: a bare Qt Widgets window of the main window's size.
// With VELIOR_PROBE_LABEL set, the window holds one line of text: the first text a process paints
// makes Qt load the system's font configuration, a cost no window with words avoids.

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstdlib>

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
    if (std::getenv("VELIOR_PROBE_LABEL") != nullptr) new QLabel(QStringLiteral("Размер"), &window);
    window.show();
    return app.exec();
}
