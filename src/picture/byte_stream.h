#pragma once
// A picture file read front to back, a chunk at a time, for the program's own decoders.

#include <cstdint>
#include <optional>
#include <vector>

#include "picture/file_end.h"

namespace velior {

class ByteStream {
public:
    ByteStream(const ReadFileAt& read, std::uint64_t size, std::uint64_t from = 0) : read(read), size(size), next(from)
    {
    }

    // The next byte; nullopt at the end of the file.
    std::optional<std::uint8_t> Byte()
    {
        if (at == buffered.size() && !Load()) return std::nullopt;
        return buffered[at++];
    }

    // The next byte without taking it.
    std::optional<std::uint8_t> Peek()
    {
        if (at == buffered.size() && !Load()) return std::nullopt;
        return buffered[at];
    }

    // False when the file ends before count bytes.
    bool Take(std::uint8_t* out, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            const std::optional<std::uint8_t> byte = Byte();
            if (!byte) return false;
            out[i] = *byte;
        }
        return true;
    }

    // The file offset of the next byte.
    std::uint64_t Position() const { return next - buffered.size() + at; }

    bool Skip(std::uint64_t count)
    {
        for (; count > 0; --count)
            if (!Byte()) return false;
        return true;
    }

private:
    static constexpr std::size_t kChunk = 64 * 1024;

    bool Load()
    {
        if (next >= size) return false;
        buffered.resize(kChunk);
        buffered.resize(read(next, buffered.data(), buffered.size()));
        next += buffered.size();
        at = 0;
        return !buffered.empty();
    }

    const ReadFileAt& read;
    const std::uint64_t size;
    std::uint64_t next;  // the file offset after what is buffered
    std::vector<std::uint8_t> buffered;
    std::size_t at = 0;
};

}  // namespace velior
