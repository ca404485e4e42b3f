#pragma once
// A file written record by record, each record at the file's end: the journal and its history.
// Records go only into regular files: whatever else stands at the name (a FIFO, a device, on
// Windows a pipe or a console) is refused with std::errc::not_supported, and is opened, if at all,
// without waiting, so that nobody can hold a write up by a FIFO at the name. A symbolic link
// standing at the name is replaced by a new file, never followed, so that a link planted there
// cannot make us write into the file it points to. Each record is written under an exclusive lock
// of the file, so two programs appending at once never interleave inside a record, and a record
// that the disk does not take whole (full, gone) is taken back: the file is left as it was, never
// with part of a line. Paths are UTF-8.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace velior {

// How long a record waits for another program's to be written (its lock); then the write fails as busy.
inline constexpr std::chrono::milliseconds kRecordLockWait{2000};

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// What the system's own text editors expect of a text file: on Windows a UTF-8 byte-order mark at
// its start and CRLF at each line's end (Notepad shows the lines so); on Linux neither.
struct TextForm {
    std::string_view byteOrderMark;
    std::string_view lineEnd;
};
extern const TextForm kNativeTextForm;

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
    // Up to count bytes from the file's start (fewer when it is shorter): APPEND files only.
    bool ReadStart(std::size_t count, std::string& bytes, std::error_code& error);
    // The record whole at the file's end, or nothing; ifEmpty (a header) goes before it when the
    // file is empty at that moment. Waits for another program's record at most kRecordLockWait.
    bool Write(std::string_view record, std::error_code& error, std::string_view ifEmpty = {});
    void Close();

private:
    std::intptr_t handle = -1;
    bool created = false;
};

// Renames a file, never replacing anything at the new name (std::errc::file_exists then).
bool RenameWithoutReplacing(const std::string& from, const std::string& to, std::error_code& error);

}  // namespace velior
