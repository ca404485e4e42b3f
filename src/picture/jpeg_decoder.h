#pragma once
// JPEG decoding with libjpeg-turbo, the one JPEG decoder of every platform (the Qt and WIC
// decoders both hand a JPEG to it), so that a JPEG gives the same pixels and the same dots on
// Linux and on Windows. Unlike the platforms' own readers it refuses a damaged file: every warning
// libjpeg gives of corrupt or missing data (a premature end, a bad Huffman code, data out of
// place, a lost restart marker) ends the decoding as PICTURE_DAMAGED, where a reader would fill in
// grey and report success. Before any pixel is decoded, the memory the decoding takes is
// estimated from the header (JpegDecodeBytes) and a picture above kMaxDecodeBytes is refused.
// The file is read through its one reader; colour profiles are the platform's to apply.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "picture/file_end.h"
#include "picture/picture_file.h"

namespace velior {

class JpegDecoder {
public:
    // Reads the file's header (everything up to its first scan). read: valid while the decoder lives.
    explicit JpegDecoder(const ReadFileAt& read);
    ~JpegDecoder();
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    // 0 x 0 when the header could not be read.
    std::uint32_t Width() const;
    std::uint32_t Height() const;
    // The embedded ICC profile, empty when there is none.
    const std::vector<std::uint8_t>& IccProfile() const;

    // Whether the picture may be decoded: PICTURE_DECODED, PICTURE_DAMAGED for a header that could
    // not be read, PICTURE_TOO_LARGE (with the sides and the estimated bytes) for a decoding that
    // would take more than kMaxDecodeBytes.
    DecodedPicture Check() const;

    // Decodes into pixels: Height() rows of Width() straight ARGB values (opaque), rows stride
    // bytes apart. PICTURE_DECODED, or PICTURE_DAMAGED when the data is corrupt or missing (the
    // pixels then hold part of a picture). Only after Check() said PICTURE_DECODED; only once.
    DecodeResult DecodeInto(std::uint8_t* pixels, std::ptrdiff_t stride);

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace velior
