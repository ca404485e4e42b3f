/*
 * Chooses the program's own decoder by exact format name.
 */
#include "picture/own_decoders.h"

namespace velior {

std::unique_ptr<PictureDecoder> OpenOwnDecoder(const ReadFileAt& read, std::uint64_t size, const std::string& format)
{
    if (format == "tga") return OpenTgaDecoder(read, size);
    // One opener serves all three, taking the kind from the file's second byte.
    if (format == "pbm" || format == "pgm" || format == "ppm") return OpenNetpbmDecoder(read, size);
    return nullptr;
}

}  // namespace velior
