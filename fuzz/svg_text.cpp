// The SVG text filter on any text (first byte even) or gzip stream (first byte odd): it refuses it
// or gives a document without a document type, whose entities could reach outside the file.

#include "fuzz_input.h"
#include "picture/svg_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velior;
    if (size == 0) return 0;
    const bool compressed = data[0] % 2 == 1;
    const SvgText svg = ReadSvgText(fuzz::MemoryFile({data + 1, size - 1}), size - 1, compressed);
    if (svg.result == PICTURE_DECODED) fuzz::Require(!svg.text.contains("<!DOCTYPE"));
    return 0;
}
