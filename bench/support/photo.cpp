#include "photo.h"

#include <QImage>
#include <QImageWriter>

#include "photo_pixels.h"

namespace velior::bench {

bool WritePhotoJpeg(const QString& path, int width, int height, bool progressive)
{
    constexpr int kJpegQuality = 90;
    const Raster pixels = PhotoPixels(width, height);
    // The raster's opaque ARGB is the image format's own: wrapped, not copied.
    const QImage photo(reinterpret_cast<const uchar*>(pixels.Row(0)), width, height,
                       static_cast<qsizetype>(pixels.Stride()), QImage::Format_RGB32);
    QImageWriter writer(path, "JPEG");
    writer.setQuality(kJpegQuality);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(photo);
}

}  // namespace velior::bench
