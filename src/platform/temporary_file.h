#pragma once
// A private temporary file, for bytes that a reader must take by path although they come from a
// pipe (a picture on standard input: picture readers seek, a pipe cannot). It lives in the system's
// temporary folder under a name of its own, never beside anything the user names, is readable by
// this user only, and is removed when the object goes. On Linux it has no name in any folder from
// the start (Path() is its /proc/self/fd entry), so it is gone however the process ends; on
// Windows a process killed outright leaves it in the user's temporary folder.

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace velior {

class TemporaryFile {
public:
    // Creates the file; Error() tells when that failed.
    TemporaryFile();
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // The system's reason for the first failure, empty while all went well.
    std::error_code Error() const { return error; }

    bool Append(std::string_view bytes);
    // Ends the writing, after which the file can be read by its path. False when some bytes were
    // not written.
    bool Finish();
    const std::string& Path() const { return path; }  // UTF-8

private:
    std::error_code error;
    std::string path;
    std::string removeAtEnd;  // the name to remove when the object goes, where the file has one
    std::intptr_t file = -1;  // the open file: a descriptor on Linux, a HANDLE on Windows; -1 when closed
};

}  // namespace velior
