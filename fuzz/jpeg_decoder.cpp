// The JPEG decoder on any file: its header, the estimate of its decoding's memory, and the
// decoding itself with its refusals of damaged data.

#include "picture/jpeg_decoder.h"

#include <vector>

#include "fuzz_input.h"
#include "picture/picture_limits.h"

namespace {

// Pictures the fuzzer decodes: larger ones stop at their check, so that runs stay fast.
constexpr std::uint64_t kMostFuzzedPixels = std::uint64_t{1} << 22;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velior;
    const ReadFileAt read = fuzz::MemoryFile({data, size});
    JpegDecoder jpeg(read);
    const DecodedPicture checked = jpeg.Check();
    fuzz::Require(checked.result == PICTURE_DECODED || checked.result == PICTURE_DAMAGED ||
                  checked.result == PICTURE_TOO_LARGE);
    if (checked.result == PICTURE_TOO_LARGE) fuzz::Require(checked.extent.decodeBytes > kMaxDecodeBytes);
    if (checked.result != PICTURE_DECODED) return 0;
    fuzz::Require(jpeg.Width() > 0 && jpeg.Height() > 0);
    if (std::uint64_t{jpeg.Width()} * jpeg.Height() > kMostFuzzedPixels) return 0;
    std::vector<std::uint8_t> pixels(std::size_t{jpeg.Width()} * jpeg.Height() * 4);
    const DecodeResult decoded = jpeg.DecodeInto(pixels.data(), static_cast<std::ptrdiff_t>(jpeg.Width()) * 4);
    fuzz::Require(decoded == PICTURE_DECODED || decoded == PICTURE_DAMAGED);
    return 0;
}
