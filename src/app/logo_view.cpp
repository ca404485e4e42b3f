#include "app/logo_view.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstring>

#include "picture/preview_fit.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
// Around the logo area: the printable area's bounds, and no dot.
constexpr QRgb kOutside = 0xFFD0D0D0;

// The logo area as a one-bit image. Its rows are packed as the image format packs them (the most
// significant bit is the leftmost dot), so each row is copied as it stands.
QImage ToImage(const velior::LogoArea& area)
{
    QImage image(velior::kLogoAreaWidth, velior::kLogoAreaHeight, QImage::Format_Mono);
    image.setColorTable({kWhite, kBlack});
    for (int y = 0; y < velior::kLogoAreaHeight; ++y) {
        const auto row = area.Row(y);
        std::memcpy(image.scanLine(y), row.data(), row.size());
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

velior::DecodeResult CLogoView::LoadPicture(const QString& path)
{
    return LoadPicture(QFile::encodeName(path).toStdString());
}

velior::DecodeResult CLogoView::LoadPicture(const std::string& systemPath)
{
    // The old picture goes before the new one is decoded: one picture in memory at a time.
    preview.DropPicture();
    velior::DecodedPicture picture = velior::DecodePicture(systemPath);
    preview.LoadPicture(std::move(picture.raster));
    update();
    return picture.result;
}

void CLogoView::SetLogoSize(int width, int height)
{
    preview.SetLogoSize(width, height);
    update();
}

void CLogoView::SetLogoWidth(int width)
{
    preview.SetLogoWidth(width);
    update();
}

void CLogoView::SetLogoHeight(int height)
{
    preview.SetLogoHeight(height);
    update();
}

void CLogoView::SetKeepProportions(bool keep)
{
    preview.SetKeepProportions(keep);
    update();
}

void CLogoView::SetThreshold(int threshold)
{
    preview.SetThreshold(threshold);
    update();
}

void CLogoView::SetDither(bool dither)
{
    preview.SetDither(dither);
    update();
}

void CLogoView::SetHalftone(velior::Halftone method)
{
    preview.SetHalftone(method);
    update();
}

void CLogoView::SetCentred(bool centred)
{
    preview.SetCentred(centred);
    update();
}

void CLogoView::SetNegative(bool negative)
{
    preview.SetNegative(negative);
    update();
}

int CLogoView::SetAutoThreshold()
{
    const int level = preview.SetAutoThreshold();
    update();
    return level;
}

void CLogoView::TurnClockwise()
{
    preview.TurnClockwise();
    update();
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
    QImage dots = ToImage(preview.Area());
    if (fit.scale > 1)
        dots = dots.scaled(dots.width() * fit.scale, dots.height() * fit.scale, Qt::IgnoreAspectRatio,
                           Qt::FastTransformation);
    dots.setDevicePixelRatio(ratio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPointF(inside.x() + fit.x / ratio, inside.y() + fit.y / ratio), dots);
    painter.setClipping(false);
    drawFrame(&painter);
}
