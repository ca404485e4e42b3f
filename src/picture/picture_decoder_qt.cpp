// Decoding with the Qt image readers: every format the installed readers take (BMP, GIF, PNG,
// TIFF, WebP, ...), and JPEG with our own libjpeg-turbo decoder (jpeg_decoder.h). The decoded
// image is not copied: conversions happen in its own memory where the formats allow, and the
// Raster keeps it.

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "picture/jpeg_decoder.h"
#include "lang/fill.h"
#include "lang/translate.h"
#include "picture/picture_decoder.h"
#include "picture/svg_text.h"
#include "platform/picture_memory.h"
#include "platform/quiet_stderr.h"

namespace velior {
namespace {

constexpr qsizetype kBytesPerPixel = 4;
// What a reader may allocate for one decoded image: what a decode may take. The estimate from the
// header holds it before decoding; this holds it for a picture whose header said too little (an
// SVG's embedded picture).
constexpr int kAllocationLimitMegabytes = static_cast<int>(kMaxDecodeBytes >> 20);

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

// The picture file as Qt's readers take it: a random-access device over the file's one reader,
// from the byte `start` on.
class PictureFileDevice : public QIODevice {
public:
    PictureFileDevice(const ReadFileAt& read, std::uint64_t size, std::uint64_t start)
        : read(read), first(start), bytes(static_cast<qint64>(size - std::min(start, size)))
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return bytes; }
    bool seek(qint64 to) override
    {
        if (!QIODevice::seek(to)) return false;
        at = to;
        return true;
    }

protected:
    // From the file's own position, which runs ahead of pos() by what QIODevice buffered.
    qint64 readData(char* data, qint64 count) override
    {
        if (at >= bytes) return 0;
        const auto wanted = static_cast<std::size_t>(std::min(count, bytes - at));
        const auto got = static_cast<qint64>(
            read(first + static_cast<std::uint64_t>(at), reinterpret_cast<std::uint8_t*>(data), wanted));
        at += got;
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const ReadFileAt& read;
    const std::uint64_t first;
    const qint64 bytes;
    qint64 at = 0;
};

// Where the readers start: after a UTF-8 byte order mark of a text picture (XPM, XBM), which the
// format readers take for the start of the text and refuse.
std::uint64_t TextStart(const ReadFileAt& read, const std::string& format)
{
    constexpr std::uint8_t kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
    if (format != "xpm" && format != "xbm") return 0;
    std::uint8_t start[sizeof kByteOrderMark] = {};
    const bool marked = read(0, start, sizeof start) == sizeof start &&
                        std::memcmp(start, kByteOrderMark, sizeof start) == 0;
    return marked ? sizeof kByteOrderMark : 0;
}

class QtPictureDecoder : public PictureDecoder {
public:
    QtPictureDecoder(const ReadFileAt& read, std::uint64_t size, const std::string& format)
        : file(read, size, TextStart(read, format)), format(QByteArray::fromStdString(format))
    {
        QImageReader::setAllocationLimit(kAllocationLimitMegabytes);
        if (format == "svg" || format == "svgz") {
            svg = ReadSvgText(read, size, format == "svgz");
            // Qt takes fonts as soon as it reads the document's styles, and stops the process
            // where there are none to take.
            if (svg.result == PICTURE_DECODED && !MakeFontsAvailable()) svg.result = PICTURE_NO_FONTS;
            if (svg.result != PICTURE_DECODED) return;
            svgText.setData(svg.text);
            svgText.open(QIODevice::ReadOnly);
            reader.setDevice(&svgText);
            reader.setFormat("svg");
        } else {
            reader.setDevice(&file);
            reader.setFormat(this->format);
        }
        // Each format goes to its own reader, never to one that claims it from its content.
        reader.setAutoDetectImageFormat(false);
        // The orientation is read by our own parser and applied when the logo samples the picture.
        reader.setAutoTransform(false);
        // Asked first: some readers (ICO) say no once the size was read.
        readable = reader.canRead();
        if (readable && format == "ico") JumpToLargestIcon();
    }

    PictureHeader Header() const override
    {
        const QSize size = readable ? reader.size() : QSize();
        if (!size.isValid()) return {format.toStdString(), 0, 0};
        PictureHeader header{format.toStdString(), static_cast<std::uint32_t>(size.width()),
                             static_cast<std::uint32_t>(size.height())};
        // The image the reader decodes into, which is what decoding takes.
        const QImage::Format decodedAs = reader.imageFormat();
        if (decodedAs != QImage::Format_Invalid) {
            const QPixelFormat pixel = QImage::toPixelFormat(decodedAs);
            header.components = pixel.channelCount();
            header.bitsPerComponent = header.components != 0 ? pixel.bitsPerPixel() / header.components : 0;
        }
        header.embeddedBytes = svg.embeddedBytes;
        return header;
    }

    DecodedPicture Decode() override
    {
        if (svg.result != PICTURE_DECODED) return {svg.result, {}};
        if (!readable) return {PICTURE_DAMAGED, {}};
        QImage image = ImageForReader(reader.size(), reader.imageFormat());
        if (!reader.read(&image) || image.isNull()) return {PICTURE_DAMAGED, {}};
        return {PICTURE_DECODED, ToRaster(std::move(image))};
    }

private:
    // An icon holds one picture at several sizes, the smallest often first: the largest gives
    // the logo its detail.
    void JumpToLargestIcon()
    {
        int largest = 0;
        qint64 largestArea = -1;
        for (int i = 0; i < reader.imageCount(); ++i) {
            if (!reader.jumpToImage(i)) break;
            const QSize size = reader.size();
            const qint64 area = qint64{size.width()} * size.height();
            if (area > largestArea) {
                largest = i;
                largestArea = area;
            }
        }
        reader.jumpToImage(largest);
    }

    const QuietStderr quiet;  // the readers' own lines: a refusal gets its reason in Russian
    PictureFileDevice file;
    QBuffer svgText;
    SvgText svg{PICTURE_DECODED, {}};
    const QByteArray format;
    mutable QImageReader reader;
    bool readable = false;
};

// A JPEG through the decoder every platform shares, into an image on picture memory, whose
// embedded colour profile Qt then applies.
class QtJpegDecoder : public PictureDecoder {
public:
    explicit QtJpegDecoder(const ReadFileAt& read) : jpeg(read) {}

    PictureHeader Header() const override { return {"jpeg", jpeg.Width(), jpeg.Height()}; }

    DecodedPicture Decode() override
    {
        DecodedPicture checked = jpeg.Check();
        if (checked.result != PICTURE_DECODED) return checked;
        const QSize size(static_cast<int>(jpeg.Width()), static_cast<int>(jpeg.Height()));
        QImage image = ImageForReader(size, QImage::Format_RGB32);
        if (image.isNull()) image = QImage(size, QImage::Format_RGB32);
        if (image.isNull()) return {PICTURE_TOO_LARGE, {}};
        if (jpeg.DecodeInto(image.bits(), image.bytesPerLine()) != PICTURE_DECODED) return {PICTURE_DAMAGED, {}};
        const std::vector<std::uint8_t>& profile = jpeg.IccProfile();
        if (!profile.empty())
            image.setColorSpace(QColorSpace::fromIccProfile(
                QByteArray(reinterpret_cast<const char*>(profile.data()), static_cast<qsizetype>(profile.size()))));
        return {PICTURE_DECODED, ToRaster(std::move(image))};
    }

private:
    JpegDecoder jpeg;
};

}  // namespace

std::vector<std::string> DecodedExtensions()
{
    // The readers' format names are the names' extensions ("jpg" and "jpeg", "tif" and "tiff").
    std::vector<std::string> extensions;
    for (const QByteArray& name : QImageReader::supportedImageFormats()) extensions.push_back(name.toStdString());
    return extensions;
}

DecoderCopy PlatformDecoderCopy()
{
    return DecoderCopy::BECOMES_RASTER;
}

std::string DecoderToInstall(const std::string& format)
{
    if (format == "svg" || format == "svgz") return Fill(Tr("пакет %1"), {"libqt6svg6"});
    for (const char* name : {"tiff", "webp", "icns", "mng", "wbmp"})
        if (format == name) return Fill(Tr("пакет %1"), {"qt6-image-formats-plugins"});
    return {};
}

std::unique_ptr<PictureDecoder> OpenPictureDecoder(const ReadFileAt& read, std::uint64_t size,
                                                   const std::string& format)
{
    if (format == "jpeg") return std::make_unique<QtJpegDecoder>(read);
    const QByteArray name = QByteArray::fromStdString(format == "svgz" ? "svg" : format);
    if (name.isEmpty() || !QImageReader::supportedImageFormats().contains(name)) return nullptr;
    return std::make_unique<QtPictureDecoder>(read, size, format);
}

}  // namespace velior
