#pragma once
// A regular file opened once and read by random access, so that everything that reads it (a
// picture's header and structure checks, its decoder, its EXIF reader) goes through one open and
// one read path. Only a regular file is opened: a FIFO would wait for a writer and a device may act
// on being opened (a serial port's lines), so both are refused from their type without opening.
// Paths are UTF-8 (on Linux the bytes are taken as they are, whatever their encoding).

#include <cstddef>
#include <cstdint>
#include <string>

namespace velior {

class ReadOnlyFile {
public:
    enum Status { OPENED, MISSING, NOT_REGULAR, NO_ACCESS };

    explicit ReadOnlyFile(const std::string& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    Status GetStatus() const { return status; }
    std::uint64_t Size() const { return size; }  // as the file was opened

    // Up to count bytes from offset; fewer only at the end of the file or on an error. Safe to call
    // from several threads.
    std::size_t ReadAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t count) const;

    // Whether the file's size or modification time is not what it was when opened: something
    // wrote to it meanwhile, so what was read may mix two versions of it. True when it cannot be
    // told.
    bool ChangedSinceOpened() const;

private:
    Status status = MISSING;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // the modification time when opened, in the system's own units
    std::intptr_t file = -1;    // a descriptor on Linux, a HANDLE on Windows; -1 when not open
};

}  // namespace velior
