// The walks that find a picture file cut short, on the format the file's header names, as the
// picture reader calls them. The walk reads in 64 KB chunks, which a small input never crosses, so
// each input is also walked in small chunks (1 to 16 bytes, chosen by its size): the verdict must
// not depend on where the chunks' edges fall. With a read limit inside the file, the walk reads no
// more than the limit (and the one byte that proves the file's length).

#include "fuzz_input.h"
#include "picture/picture_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velior;
    const ReadFileAt file = fuzz::MemoryFile({data, size});
    const std::string format = ReadPictureHeader(file).format;
    const std::size_t smallChunk = 1 + size % 16;
    fuzz::Require(IsCutShort(format, file, UINT64_MAX, smallChunk) == IsCutShort(format, file, UINT64_MAX));

    std::uint64_t read = 0;
    const ReadFileAt counted = [&](std::uint64_t offset, std::uint8_t* buffer, std::size_t count) {
        const std::size_t got = file(offset, buffer, count);
        read += got;
        return got;
    };
    const std::uint64_t limit = size / 2;
    IsCutShort(format, counted, limit, smallChunk);
    fuzz::Require(read <= limit + 1);
    return 0;
}
