#include "app/vertical_slider.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTransform>

namespace velior {

VerticalSlider::VerticalSlider(QWidget* parent) : QSlider(Qt::Vertical, parent) {}

void VerticalSlider::paintEvent(QPaintEvent* event)
{
    if (orientation() != Qt::Vertical || tickPosition() != NoTicks ||
        style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
        QSlider::paintEvent(event);
        return;
    }
    QStyleOptionSlider upright;
    initStyleOption(&upright);

    // The groove lying down: the slider turned about its diagonal, with the same value and states.
    QStyleOptionSlider lying = upright;
    lying.orientation = Qt::Horizontal;
    lying.state |= QStyle::State_Horizontal;
    lying.rect = QRect(0, 0, height(), width());
    lying.subControls = QStyle::SC_SliderGroove;
    const qreal ratio = devicePixelRatio();
    QImage groove((QSizeF(lying.rect.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    groove.setDevicePixelRatio(ratio);
    groove.fill(Qt::transparent);
    {
        QPainter painter(&groove);
        style()->drawComplexControl(QStyle::CC_Slider, &lying, &painter, this);
    }
    // Turned a quarter and mirrored: about the diagonal, so that the top left stays the top left.
    // Both are Qt's plain pixel copies.
    QImage turned = groove.transformed(QTransform().rotate(90)).mirrored(true, false);
    turned.setDevicePixelRatio(ratio);

    QPainter painter(this);
    painter.drawImage(0, 0, turned);
    upright.subControls = QStyle::SC_SliderHandle;
    style()->drawComplexControl(QStyle::CC_Slider, &upright, &painter, this);
}

}  // namespace velior
