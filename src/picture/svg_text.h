#pragma once
// An SVG picture's text, made ready for the Qt SVG reader. It is read whole, an SVGZ inflated, and
// refused as soon as it passes kMaxSvgTextBytes. It is then rewritten without anything that would
// reach outside the file: images, fonts and stylesheets named by reference, the document type with
// its entities, processing instructions. Of the images only those embedded as "data:" raster
// pictures stay (an embedded SVG is left out, whatever its encoding), and references within the
// file ("#id") elsewhere. A logo is drawn from its own file alone: a reference to a FIFO, to a bomb
// or to a neighbouring file is never followed, nor one inside an embedded document.

#include <QByteArray>
#include <cstdint>

#include "picture/file_end.h"
#include "picture/picture_file.h"

namespace velior {

struct SvgText {
    DecodeResult result = PICTURE_DAMAGED;  // PICTURE_DECODED when the text is ready
    QByteArray text;
    // What decoding the embedded pictures takes, estimated from their headers as a picture file's
    // is; once it passes kMaxDecodeBytes the rest are neither decoded nor counted.
    std::uint64_t embeddedBytes = 0;
};

SvgText ReadSvgText(const ReadFileAt& read, std::uint64_t size, bool compressed);

// Qt reads an SVG's fonts and lays out its text with its font database, which exists only beside a Qt GUI application
// object. Where the program has none (velior-cli), one on the offscreen platform, which needs no
// display, is made the first time it is asked for, and kept for the rest of the process, so that
// other commands never pay for it. False when none can be had.
bool MakeFontsAvailable();

}  // namespace velior
