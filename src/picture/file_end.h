#pragma once
// Tells whether a picture file ends before the picture data its own structure promises. Several
// decoders fill a file cut short and report success (missing BMP rows come out black, missing GIF
// and XBM lines blank, a JPEG grey), so a truncated file would pass for a whole picture. Following
// each format's structure finds the cut without decoding anything:
//   BMP   the pixel array's offset plus row stride times height (RLE: plus the compressed size);
//   GIF   blocks and sub-blocks up to the trailer byte;
//   PNG   chunks up to the whole IEND chunk;
//   JPEG  segments and entropy-coded data up to the end-of-image marker;
//   XBM   as many hex values as width and height ask for, and the closing brace.
// Formats whose decoders refuse a cut-short file themselves (TIFF, WebP, PBM/PGM/PPM, ICO, ...)
// are left to them, as is a file that does not keep to its format's structure. At most readLimit
// bytes are read on the way (skipped data is not read): a file whose structure runs on past it
// counts as cut short, so that a giant file is judged in a fraction of a second.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace velior {

// Reads up to count bytes of the file from offset into buffer; returns how many it read, fewer
// only at the end of the file (or on an error, which then counts as the end).
using ReadFileAt = std::function<std::size_t(std::uint64_t offset, std::uint8_t* buffer, std::size_t count)>;

// format: the image reader's name for the format ("bmp", "gif", "png", "jpeg", "xbm").
bool IsCutShort(std::string_view format, const ReadFileAt& read, std::uint64_t readLimit);

// The same walk reading chunkBytes (> 0) at a time instead of 64 KB, so that tests and the fuzz
// target can put a structure across the chunks' edges with a small file.
bool IsCutShort(std::string_view format, const ReadFileAt& read, std::uint64_t readLimit, std::size_t chunkBytes);

}  // namespace velior
