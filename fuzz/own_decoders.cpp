// The program's own TGA and PBM/PGM/PPM decoders on any file (first byte even: TGA, odd: the
// netpbm formats): a picture they decode has the size their header gave, within what was read.

#include "picture/own_decoders.h"

#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velior;
    constexpr std::uint64_t kMaxFuzzedPixels = 1 << 20;  // a larger claim costs memory, not coverage
    if (size == 0) return 0;
    const ReadFileAt read = fuzz::MemoryFile({data + 1, size - 1});
    const std::unique_ptr<PictureDecoder> decoder = OpenOwnDecoder(read, size - 1, data[0] % 2 == 0 ? "tga" : "pbm");
    if (!decoder) return 0;
    const PictureHeader header = decoder->Header();
    if (std::uint64_t{header.width} * header.height > kMaxFuzzedPixels) return 0;
    const DecodedPicture decoded = decoder->Decode();
    if (decoded.result == PICTURE_DECODED) {
        fuzz::Require(decoded.raster.Width() == static_cast<int>(header.width));
        fuzz::Require(decoded.raster.Height() == static_cast<int>(header.height));
    }
    return 0;
}
