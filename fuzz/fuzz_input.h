#pragma once
// What the fuzz targets share: the input as a file read through ReadFileAt, and a check whose
// failure libFuzzer reports as a finding.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "picture/file_end.h"

namespace velior::fuzz {

// Reads the input as the picture code reads a file: fewer bytes only at its end.
inline ReadFileAt MemoryFile(std::span<const std::uint8_t> bytes)
{
    return [bytes](std::uint64_t offset, std::uint8_t* buffer, std::size_t count) {
        if (offset >= bytes.size()) return std::size_t{0};
        const std::size_t got = std::min<std::size_t>(count, bytes.size() - static_cast<std::size_t>(offset));
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), got, buffer);
        return got;
    };
}

// Aborts on a broken rule, which libFuzzer reports as a crash with the input that broke it.
inline void Require(bool holds)
{
    if (!holds) std::abort();
}

}  // namespace velior::fuzz
