// Decoding with the Qt image readers: every format the installed readers take (BMP, GIF, JPEG,
// PNG, TIFF, WebP, ...). The decoded image is not copied: conversions happen in its own memory where
// the formats allow, and the Raster keeps it.

#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <cmath>
#include <cstring>
#include <memory>

#include "picture/picture_decoder.h"
#include "platform/picture_memory.h"
#include "platform/quiet_stderr.h"

namespace velior {
namespace {

constexpr qsizetype kBytesPerPixel = 4;

struct PictureBlock {
    void* memory;
    std::size_t bytes;
};

void ReleasePictureBlock(void* info)
{
    auto* block = static_cast<PictureBlock*>(info);
    FreePictureMemory(block->memory, block->bytes);
    delete block;
}

// An image of the size and format the reader announced, on picture memory, for the reader to
// decode into. A null image (the reader then allocates as usual) when the picture is small or the
// memory cannot be had; a reader that does not take the offered image leaves it untouched.
QImage ImageForReader(const QSize& size, QImage::Format format)
{
    if (!size.isValid() || format == QImage::Format_Invalid) return {};
    const QPixelFormat pixel = QImage::toPixelFormat(format);
    const qsizetype bytesPerLine = (static_cast<qsizetype>(size.width()) * pixel.bitsPerPixel() + 31) / 32 * 4;
    const auto bytes = static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(size.height());
    if (bytes < kLargePictureBytes) return {};
    void* memory = AllocatePictureMemory(bytes);
    if (memory == nullptr) return {};
    return QImage(static_cast<uchar*>(memory), size.width(), size.height(), bytesPerLine, format, ReleasePictureBlock,
                  new PictureBlock{memory, bytes});
}

// Most programs tag an sRGB picture not by name but by sRGB's primaries with a plain gamma of 2.2
// (PNG's gAMA and cHRM chunks). Converting such a picture "from sRGB to sRGB" through the 2.2 curve
// would only move its dark greys, so a space with sRGB's primaries and sRGB's curve or gamma 2.2
// counts as sRGB. Only other spaces (Display P3, Adobe RGB, a camera's profile, linear) convert.
bool IsSrgbEquivalent(const QColorSpace& space)
{
    constexpr float kGamma = 2.2f;
    constexpr float kGammaTolerance = 0.01f;
    if (space.withTransferFunction(QColorSpace::TransferFunction::SRgb) != QColorSpace(QColorSpace::SRgb)) return false;
    return space.transferFunction() == QColorSpace::TransferFunction::SRgb ||
           (space.transferFunction() == QColorSpace::TransferFunction::Gamma &&
            std::abs(space.gamma() - kGamma) < kGammaTolerance);
}

// Brings the image to straight ARGB (or RGB32, the same layout with opaque alpha) in sRGB and
// returns the picture that wraps it. Colour conversion comes first, in the image's own depth.
// Formats of 32 bits and more are converted row by row into the front of their own buffer,
// because Qt would allocate a second full-size image for the wider ones.
Raster ToRaster(QImage image)
{
    const QColorSpace colorSpace = image.colorSpace();
    if (colorSpace.isValid() && !IsSrgbEquivalent(colorSpace)) image.convertToColorSpace(QColorSpace::SRgb);

    const int width = image.width();
    const int height = image.height();
    qsizetype stride = image.bytesPerLine();
    const QImage::Format format = image.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32) {
        if (image.depth() < 32) {
            image.convertTo(QImage::Format_ARGB32);
            stride = image.bytesPerLine();
        } else {
            uchar* bits = image.bits();
            const qsizetype packed = kBytesPerPixel * width;
            for (int y = 0; y < height; ++y) {
                // Row y lands at y * packed, which never passes the start of source row y + 1.
                const QImage row =
                    QImage(bits + y * stride, width, 1, stride, format).convertToFormat(QImage::Format_ARGB32);
                std::memmove(bits + y * packed, row.constBits(), static_cast<std::size_t>(packed));
            }
            stride = packed;
        }
    }
    auto owner = std::make_shared<const QImage>(std::move(image));
    return Raster(owner, reinterpret_cast<const Argb*>(owner->constBits()), width, height, stride);
}

class QtPictureDecoder : public PictureDecoder {
public:
    explicit QtPictureDecoder(const std::string& path) : file(QFile::decodeName(path.c_str()))
    {
        QImageReader::setAllocationLimit(kMaxPictureMegabytes);
        if (!file.open(QIODevice::ReadOnly)) return;
        reader.setDevice(&file);
        reader.setDecideFormatFromContent(true);
        // The orientation is read by our own parser and applied when the logo samples the picture.
        reader.setAutoTransform(false);
    }

    bool Recognised() { return reader.device() != nullptr && reader.canRead(); }

    PictureHeader Header() const override
    {
        const QSize size = reader.size();
        if (!size.isValid()) return {reader.format().toStdString(), 0, 0};
        return {reader.format().toStdString(), size.width(), size.height()};
    }

    DecodedPicture Decode() override
    {
        QImage image = ImageForReader(reader.size(), reader.imageFormat());
        if (!reader.read(&image) || image.isNull()) return {PICTURE_DAMAGED, {}};
        return {PICTURE_DECODED, ToRaster(std::move(image))};
    }

private:
    const QuietStderr quiet;  // the readers' own lines: a refusal gets its reason in Russian
    QFile file;
    QImageReader reader;
};

}  // namespace

std::unique_ptr<PictureDecoder> OpenPictureDecoder(const std::string& path)
{
    auto decoder = std::make_unique<QtPictureDecoder>(path);
    if (!decoder->Recognised()) return nullptr;
    return decoder;
}

}  // namespace velior
