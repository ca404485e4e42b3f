#pragma once
// Writing a whole file safely in a folder others may write to (/tmp, a shared folder). The bytes
// go to a new file of our own beside the target, which is then renamed over the target's name:
// the file appears whole or not at all, and whatever stands at the name (a symbolic link
// included) is replaced, never followed, so a link planted there cannot make us overwrite the file
// it points to. A regular file replaced keeps its permissions (a read-only file stays read-only);
// a new file gets mode 0644 less the process's umask on Linux, and the folder's permissions on
// Windows. A name that holds anything else (a FIFO, a device) is not replaced by a file: the write is
// refused with std::errc::not_supported. Paths are UTF-8.

#include <string>
#include <string_view>
#include <system_error>

namespace velior {

// False with the system's reason in error when the file could not be written; nothing is left
// behind then.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::error_code& error);

}  // namespace velior
