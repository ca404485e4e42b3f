/*
 * Writes a buffer through repeated WriteFile calls, dropping from the front what each call took.
 * An empty buffer succeeds without a call; after a failure, earlier parts may already be in the
 * file.
 */
#include "platform/write_all.h"

#include <algorithm>
#include <cstddef>

namespace velior {

// WriteFile takes a DWORD count: larger buffers go in parts.
constexpr std::size_t kMostBytesAWrite = 1u << 30;

bool WriteAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        DWORD written = 0;
        // Capped before the cast, so the count fits a DWORD: 3 GiB goes out in at least three
        // writes.
        const auto count = static_cast<DWORD>(std::min(bytes.size(), kMostBytesAWrite));
        if (!WriteFile(file, bytes.data(), count, &written, nullptr)) return false;
        // Success with nothing written would otherwise repeat forever.
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace velior
