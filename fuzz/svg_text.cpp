// The SVG text filter on any text (first byte even) or gzip stream (first byte odd): it refuses it
// or gives a document without a document type, whose entities could reach outside the file, and
// whose images are all embedded raster pictures: none names a file, and none is a document of its
// own (an SVG in base64, percent-encoded or gzipped), which the SVG reader would read unfiltered.

#include <QBuffer>
#include <QImageReader>
#include <QXmlStreamReader>

#include "fuzz_input.h"
#include "picture/svg_text.h"

namespace {

bool IsEmbeddedRaster(QStringView reference)
{
    const QLatin1String start("data:image/");
    const qsizetype comma = reference.indexOf(u',');
    if (!reference.startsWith(start) || comma < 0 || !reference.left(comma).endsWith(QLatin1String(";base64")))
        return false;
    QByteArray bytes = QByteArray::fromBase64(reference.mid(comma + 1).toLatin1());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    return !format.isEmpty() && !format.startsWith("svg");
}

bool ImagesAreEmbeddedRasters(const QByteArray& text)
{
    QXmlStreamReader in(text);
    while (!in.atEnd()) {
        if (in.readNext() != QXmlStreamReader::StartElement || in.name() != QLatin1String("image")) continue;
        for (const QXmlStreamAttribute& attribute : in.attributes())
            if (attribute.name() == QLatin1String("href") && !IsEmbeddedRaster(attribute.value())) return false;
    }
    return !in.hasError();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velior;
    if (size == 0) return 0;
    const bool compressed = data[0] % 2 == 1;
    const SvgText svg = ReadSvgText(fuzz::MemoryFile({data + 1, size - 1}), size - 1, compressed);
    if (svg.result == PICTURE_DECODED) {
        fuzz::Require(!svg.text.contains("<!DOCTYPE"));
        fuzz::Require(ImagesAreEmbeddedRasters(svg.text));
    }
    return 0;
}
