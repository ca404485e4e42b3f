#pragma once
// Formats the program decodes itself, the same on every platform, because the platforms' decoders
// fall short: TGA (the Qt reader takes only uncompressed colour, WIC has none) and PBM, PGM, PPM
// (the Qt reader refuses a plain PBM whose dots stand without spaces between them, as the format
// allows; WIC has none). Each takes every kind its format defines, and refuses a file cut short
// instead of filling in what is missing. The file is read through its one reader.

#include <memory>
#include <string>

#include "picture/picture_decoder.h"

namespace velior {

// The file name extensions of those formats.
inline constexpr const char* kOwnDecoderExtensions[] = {"tga", "pbm", "pgm", "ppm", "pnm"};

// nullptr when format is neither "tga" nor one of "pbm", "pgm", "ppm".
std::unique_ptr<PictureDecoder> OpenOwnDecoder(const ReadFileAt& read, std::uint64_t size, const std::string& format);

// The two, for the dispatch above.
std::unique_ptr<PictureDecoder> OpenTgaDecoder(const ReadFileAt& read, std::uint64_t size);
std::unique_ptr<PictureDecoder> OpenNetpbmDecoder(const ReadFileAt& read, std::uint64_t size);

}  // namespace velior
