#pragma once
// VerticalSlider: a vertical slider that, in the Fusion style, paints its groove as the style paints
// a horizontal one and turns that picture upright; the handle is the style's own. Qt hands every
// antialiased fill taller than about a hundred rows to its thread pool in pieces, and the groove of
// a slider as tall as the height slider took 1.6 ms of such hand-offs at the window's first paint
// and a tenth of a millisecond at each paint after; lying down, its groove is a few rows high. The
// picture is the style's own to within a few levels of grey at the rounded ends. Other styles and
// tick marks paint as QSlider paints them.

#include <QSlider>

namespace velior {

class VerticalSlider : public QSlider {
public:
    explicit VerticalSlider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace velior
