/*
 * Turns an SVG or SVGZ file into text for Qt's SVG reader, and separately sees that Qt has fonts.
 * ReadSvgText loads the bytes, through Inflate when they are compressed, and hands them to
 * WithoutExternalReferences, which parses them and writes a second document into the result. That
 * text is fit for use only with PICTURE_DECODED, because a parse error leaves behind the part
 * written so far. MakeFontsAvailable works on the process's one application object.
 */
#include <zlib.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <array>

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

// "#a" and " DATA:image/png" stay inside the file; "a.png" is external, and so is an empty
// reference, which has neither prefix.
bool IsExternal(QStringView reference)
{
    const QStringView trimmed = reference.trimmed();
    return !trimmed.startsWith(u'#') && !trimmed.startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
}

// name() leaves out the prefix, so "href" and "xlink:href" both match.
bool HasExternalReference(const QXmlStreamAttributes& attributes)
{
    for (const QXmlStreamAttribute& attribute : attributes)
        if (attribute.name() == QLatin1String("href") && IsExternal(attribute.value())) return true;
    return false;
}

// The document copied element by element, by qualified names (the SVG reader looks attributes up
// by them, "xlink:href"), without what reaches outside.
bool WithoutExternalReferences(const QByteArray& text, SvgText& svg)
{
    // '@import "a.css"; rect {}' becomes ' rect {}'; without a semicolon the match runs to the end
    // of the text.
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
            case QXmlStreamReader::StartElement:
                // Counting depth drops the whole subtree with its end tags: an external image
                // holding a title goes 1, 2, then back to 1 and 0, and writing resumes after the
                // image's end. Other elements lose only the external href and stay.
                if (dropped > 0 || (in.name() == QLatin1String("image") && HasExternalReference(in.attributes()))) {
                    ++dropped;
                    break;
                }
                inStyle = in.name() == QLatin1String("style");
                out.writeStartElement(in.qualifiedName().toString());
                // The reader reports namespace declarations apart from the attributes; without
                // this copy, prefixes such as "xlink" would be undeclared in the output.
                for (const QXmlStreamNamespaceDeclaration& declaration : in.namespaceDeclarations()) {
                    const QString prefix = declaration.prefix().toString();
                    out.writeAttribute(prefix.isEmpty() ? QStringLiteral("xmlns") : "xmlns:" + prefix,
                                       declaration.namespaceUri().toString());
                }
                for (const QXmlStreamAttribute& attribute : in.attributes()) {
                    // Default attributes come from the document type, not from the element itself.
                    if (attribute.isDefault()) continue;
                    if (attribute.name() == QLatin1String("href") && IsExternal(attribute.value())) continue;
                    out.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
                }
                break;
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
