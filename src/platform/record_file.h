#pragma once
// A file written record by record, each record by one write call at the file's end: the journal
// and its history. Two programs appending to the same file at once never interleave inside a
// record (O_APPEND on Linux, FILE_APPEND_DATA on Windows). A symbolic link standing at the name is
// replaced by a new file, never followed, so that a link planted there cannot make us write into
// the file it points to. Paths are UTF-8.

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace velior {

class RecordFile {
public:
    enum class Mode {
        NEW_FILE,    // fails (std::errc::file_exists) when anything stands at the name
        REPLACE,     // a file at the name is emptied; a link is removed first
        APPEND,      // at the end of the file; made (Created()) when the name is free or held by a link
    };

    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    ~RecordFile();

    // False with the system's reason when the file could not be opened. Any file open before is closed.
    bool Open(const std::string& path, Mode mode, std::error_code& error);
    bool IsOpen() const;
    bool Created() const { return created; }
    // The record whole, by one write call (more only when the system takes part of it).
    bool Write(std::string_view record, std::error_code& error);
    void Close();

private:
    std::intptr_t handle = -1;
    bool created = false;
};

}  // namespace velior
