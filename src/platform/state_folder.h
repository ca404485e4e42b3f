#pragma once
// The per-user folder where the program keeps what it records about its own work (the journal of
// writes and searches): $XDG_STATE_HOME/velior/journal (by default ~/.local/state/velior/journal)
// on Linux, %LOCALAPPDATA%\Velior\journal on Windows. The folder is only named here, not made.

#include <optional>
#include <string>

namespace velior {

// UTF-8; nullopt when the system names no such place (no HOME, no local application data).
std::optional<std::string> JournalFolder();

}  // namespace velior
