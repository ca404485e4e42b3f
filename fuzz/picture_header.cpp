// The picture header on any file: the format and the stored size, read from the first bytes.

#include "fuzz_input.h"
#include "picture/picture_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velior;
    const PictureHeader header = ReadPictureHeader(fuzz::MemoryFile({data, size}));
    // A file of no known format tells no size.
    if (header.format.empty()) fuzz::Require(header.width == 0 && header.height == 0);
    return 0;
}
