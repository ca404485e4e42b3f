#include <cstdlib>
#include <string_view>

#include "platform/state_folder.h"

namespace velior {

std::optional<std::string> JournalFolder()
{
    // A relative XDG_STATE_HOME is invalid and is ignored, as the XDG base directory rules say.
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return std::string(state) + "/velior/journal";
    const char* home = std::getenv("HOME");
    if (!home || home[0] == '\0') return std::nullopt;
    return std::string(home) + "/.local/state/velior/journal";
}

}  // namespace velior
