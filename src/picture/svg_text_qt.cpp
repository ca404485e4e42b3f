#include <zlib.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <array>
#include <limits>

#include "picture/svg_text.h"

namespace velior {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
constexpr int kGzipWindowBits = 16 + MAX_WBITS;  // a gzip header and trailer around the deflate stream

enum class Inflated { WHOLE, TOO_LONG, BROKEN };

// Feeds zlib from a fixed buffer, refilled through read only once it is used up, and appends each
// output chunk to text. On BROKEN, text may still hold what was inflated before the failure.
Inflated Inflate(const ReadFileAt& read, std::uint64_t size, QByteArray& text)
{
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) return Inflated::BROKEN;
    std::array<std::uint8_t, kReadChunk> in{};
    std::array<char, kReadChunk> out{};
    std::uint64_t offset = 0;
    int status = Z_OK;
    Inflated verdict = Inflated::BROKEN;
    while (status != Z_STREAM_END) {
        if (stream.avail_in == 0) {
            const std::size_t got = offset < size ? read(offset, in.data(), in.size()) : 0;
            if (got == 0) break;  // the stream ended before its end: cut short
            offset += got;
            stream.next_in = in.data();
            stream.avail_in = static_cast<uInt>(got);
        }
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        const std::size_t produced = out.size() - stream.avail_out;
        // Refused while inflating: a few kilobytes of gzip can stand for gigabytes of text.
        if (static_cast<std::size_t>(text.size()) + produced > kMaxSvgTextBytes) {
            verdict = Inflated::TOO_LONG;
            break;
        }
        text.append(out.data(), static_cast<qsizetype>(produced));
    }
    if (status == Z_STREAM_END) verdict = Inflated::WHOLE;
    inflateEnd(&stream);
    return verdict;
}

bool IsDataUri(QStringView reference)
{
    return reference.trimmed().startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
}

bool IsExternal(QStringView reference)
{
    return !reference.trimmed().startsWith(u'#') && !IsDataUri(reference);
}

// The bytes of a "data:" URI: percent-encoded, or base64 when its header ends in ";base64".
QByteArray DataUriBytes(QStringView reference)
{
    const QStringView uri = reference.trimmed().mid(5);  // after "data:"
    const qsizetype comma = uri.indexOf(u',');
    if (comma < 0) return {};
    const QByteArray header = QByteArray::fromPercentEncoding(uri.left(comma).toUtf8()).trimmed();
    const QByteArray payload = QByteArray::fromPercentEncoding(uri.mid(comma + 1).toUtf8());
    return header.toLower().endsWith(";base64") ? QByteArray::fromBase64(payload) : payload;
}

// An embedded picture as the SVG reader is to get it: the same bytes as plain base64, when they
// are a raster picture that decodes; empty otherwise. The SVG reader hands an embedded picture to
// whichever image reader claims its content, whatever the URI's type says: an SVG inside (base64,
// percent-encoded or gzipped) would be read without this filter and follow its own references. So
// the format is asked of the same detection the SVG reader uses, only raster formats are kept, and
// a picture that would not decode is left out too (the SVG reader would then try the URI as a
// file name). What decoding the picture takes, estimated from its header, is added to decodeBytes;
// past the limit it is not decoded.
QString EmbeddedRaster(QStringView reference, std::uint64_t& decodeBytes)
{
    static const QByteArrayList kRasterFormats = {"bmp", "gif", "ico", "jpeg", "png", "tiff", "webp"};
    if (decodeBytes > kMaxDecodeBytes) return {};
    QByteArray bytes = DataUriBytes(reference);
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    const QByteArray format = QImageReader::imageFormat(&buffer);
    if (!kRasterFormats.contains(format)) return {};
    buffer.seek(0);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    const QPixelFormat pixel = QImage::toPixelFormat(reader.imageFormat());
    const unsigned channels = pixel.channelCount();
    // Below the limit before, so the sum fits.
    decodeBytes += std::min(EstimatedDecodeBytes(static_cast<std::uint32_t>(std::max(size.width(), 0)),
                                                 static_cast<std::uint32_t>(std::max(size.height(), 0)), channels,
                                                 channels != 0 ? pixel.bitsPerPixel() / channels : 0,
                                                 DecoderCopy::BECOMES_RASTER),
                            std::numeric_limits<std::uint64_t>::max() - kMaxDecodeBytes);
    if (decodeBytes > kMaxDecodeBytes || reader.read().isNull()) return {};
    return QStringLiteral("data:image/") + QString::fromLatin1(format) + QStringLiteral(";base64,") +
           QString::fromLatin1(bytes.toBase64());
}

bool IsHref(const QXmlStreamAttribute& attribute)
{
    return attribute.name() == QLatin1String("href");
}

// The image element's references as they are to be written; false when one of them is no
// embedded raster picture, and the element is left out. An image names no element of the file:
// the SVG reader would take "#id" for a file name.
bool ImageReferences(const QXmlStreamAttributes& attributes, QStringList& references, std::uint64_t& decodeBytes)
{
    for (const QXmlStreamAttribute& attribute : attributes) {
        if (attribute.isDefault() || !IsHref(attribute)) continue;
        references << (IsDataUri(attribute.value()) ? EmbeddedRaster(attribute.value(), decodeBytes) : QString());
        if (references.back().isEmpty()) return false;
    }
    return true;
}

// The document copied element by element, by qualified names (the SVG reader looks attributes up
// by them, "xlink:href"), without what reaches outside.
bool WithoutExternalReferences(const QByteArray& text, SvgText& svg)
{
    static const QRegularExpression kImport(QStringLiteral("@import[^;]*;?"));
    QXmlStreamReader in(text);
    QXmlStreamWriter out(&svg.text);
    int dropped = 0;  // the depth inside an element left out
    bool inStyle = false;
    while (!in.atEnd()) {
        switch (in.readNext()) {
            case QXmlStreamReader::StartDocument:
                out.writeStartDocument();
                break;
            case QXmlStreamReader::StartElement: {
                QStringList images;  // the image element's references, in the order of its attributes
                const bool image = in.name() == QLatin1String("image");
                if (dropped > 0 || (image && !ImageReferences(in.attributes(), images, svg.embeddedBytes))) {
                    ++dropped;
                    break;
                }
                inStyle = in.name() == QLatin1String("style");
                out.writeStartElement(in.qualifiedName().toString());
                for (const QXmlStreamNamespaceDeclaration& declaration : in.namespaceDeclarations()) {
                    const QString prefix = declaration.prefix().toString();
                    out.writeAttribute(prefix.isEmpty() ? QStringLiteral("xmlns") : "xmlns:" + prefix,
                                       declaration.namespaceUri().toString());
                }
                qsizetype nextImage = 0;
                for (const QXmlStreamAttribute& attribute : in.attributes()) {
                    if (attribute.isDefault()) continue;
                    if (image && IsHref(attribute)) {
                        out.writeAttribute(attribute.qualifiedName().toString(), images[nextImage++]);
                        continue;
                    }
                    if (IsHref(attribute) && IsExternal(attribute.value())) continue;
                    out.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
                }
                break;
            }
            case QXmlStreamReader::EndElement:
                inStyle = false;
                if (dropped > 0)
                    --dropped;
                else
                    out.writeEndElement();
                break;
            case QXmlStreamReader::Characters:
                if (dropped > 0) break;
                if (inStyle)
                    out.writeCharacters(in.text().toString().remove(kImport));
                else
                    out.writeCharacters(in.text().toString());
                break;
            default:  // the document type and its entities, processing instructions, comments
                break;
        }
    }
    out.writeEndDocument();
    return !in.hasError();
}

// QGuiApplication aborts the process when its platform plugin cannot be loaded, so the plugin file
// is looked for first. The pattern fits names with or without a "lib" prefix.
bool OffscreenPlatformInstalled()
{
    for (const QString& folder : QCoreApplication::libraryPaths())
        if (!QDir(folder + QStringLiteral("/platforms")).entryList({QStringLiteral("*qoffscreen*")}).isEmpty())
            return true;
    return false;
}

}  // namespace

SvgText ReadSvgText(const ReadFileAt& read, std::uint64_t size, bool compressed)
{
    SvgText svg;
    QByteArray text;
    if (compressed) {
        const Inflated inflated = Inflate(read, size, text);
        if (inflated != Inflated::WHOLE) {
            svg.result = inflated == Inflated::TOO_LONG ? PICTURE_TEXT_TOO_LARGE : PICTURE_DAMAGED;
            return svg;
        }
    } else {
        // Checked before the resize, so an oversized file costs no allocation.
        if (size > kMaxSvgTextBytes) {
            svg.result = PICTURE_TEXT_TOO_LARGE;
            return svg;
        }
        text.resize(static_cast<qsizetype>(size));
        // A short read returns the initial PICTURE_DAMAGED.
        if (read(0, reinterpret_cast<std::uint8_t*>(text.data()), text.size()) != size) return svg;
    }
    if (WithoutExternalReferences(text, svg)) svg.result = PICTURE_DECODED;
    return svg;
}

bool MakeFontsAvailable()
{
    // Qt allows one application object, so an existing one without GUI support means false. Later
    // calls find the object made below and return true here.
    if (QCoreApplication::instance() != nullptr) return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!OffscreenPlatformInstalled()) return false;
    // Qt keeps the arguments for the application's life.
    static int argc = 3;
    static char program[] = "velior", option[] = "-platform", platform[] = "offscreen";
    static char* argv[] = {program, option, platform, nullptr};
    // Never deleted: the fonts it hands out may be used until the process ends.
    new QGuiApplication(argc, argv);
    return true;
}

}  // namespace velior
