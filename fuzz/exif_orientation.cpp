// The EXIF orientation reader on any file: read whole from memory and through the file's reader,
// it stays within the bytes and both ways find the same orientation.

#include "fuzz_input.h"
#include "picture/exif_orientation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velior;
    const std::span<const std::uint8_t> file(data, size);
    fuzz::Require(ReadExifOrientation(file) == ReadExifOrientation(fuzz::MemoryFile(file)));
    return 0;
}
