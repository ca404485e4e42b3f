#include "app/logo_view.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "picture/preview_fit.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
// Around the logo area: the printable area's bounds, and no dot.
constexpr QRgb kOutside = 0xFFD0D0D0;

// The logo area with each dot a scale x scale square, in the 32-bit format the window's backing
// store has: the painter then copies it as it stands. A one-bit image would be converted at every
// paint, and Qt converts an image of this size on threads of its pool, which it starts at the first
// paint. The rows are packed with the leftmost dot in the most significant bit.
QImage ToImage(const velior::LogoArea& area, int scale)
{
    const int width = velior::kLogoAreaWidth * scale;
    QImage image(width, velior::kLogoAreaHeight * scale, QImage::Format_RGB32);
    for (int y = 0; y < velior::kLogoAreaHeight; ++y) {
        const auto row = area.Row(y);
        auto* first = reinterpret_cast<QRgb*>(image.scanLine(y * scale));
        for (int x = 0; x < velior::kLogoAreaWidth; ++x) {
            const bool black = (row[static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1;
            std::fill_n(first + x * scale, scale, black ? kBlack : kWhite);
        }
        for (int copy = 1; copy < scale; ++copy)
            std::memcpy(image.scanLine(y * scale + copy), first, static_cast<std::size_t>(width) * sizeof(QRgb));
    }
    return image;
}

}  // namespace

CLogoView::CLogoView(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    // Every pixel is painted below, so the background need not be.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

const velior::LogoPreview& CLogoView::Preview() const
{
    static const velior::LogoPreview nothing;
    return preview != nullptr ? *preview : nothing;
}

velior::PreviewFit CLogoView::Fit() const
{
    const QRect inside = contentsRect();
    const qreal ratio = devicePixelRatioF();
    return velior::FitPreview(static_cast<int>(std::floor(inside.width() * ratio)),
                              static_cast<int>(std::floor(inside.height() * ratio)));
}

void CLogoView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect inside = contentsRect();
    painter.fillRect(inside, QColor::fromRgb(kOutside));
    painter.setClipRect(inside);
    // Each dot a square of whole device pixels, enlarged without smoothing; the image's pixel ratio
    // is the screen's, so the painter puts its pixels on the device's one for one.
    const velior::PreviewFit fit = Fit();
    const qreal ratio = devicePixelRatioF();
    QImage dots = ToImage(Preview().Area(), fit.scale);
    dots.setDevicePixelRatio(ratio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPointF(inside.x() + fit.x / ratio, inside.y() + fit.y / ratio), dots);
    painter.setClipping(false);
    drawFrame(&painter);
}
