#pragma once
// SettingsStore: where a window keeps what it remembers between runs, read and written as a text
// or a number by key. Each window has its platform's store (QSettings on Linux, the registry under
// HKEY_CURRENT_USER\Software\Velior on Windows). A store never fails loudly: a value that is missing,
// of another type, too long or unreadable reads as nullopt, and a value that cannot be written is
// lost without a word, so that nothing stored ever stops the program or a write. Called on the
// user-interface thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velior {

// The longest text a store hands out, in UTF-8 bytes: room for the longest Windows path, and a
// bound on what a damaged or foreign value can make the program hold.
inline constexpr std::size_t kMaxStoredText = 32767 * 3;

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The text (UTF-8) or number stored under key; nullopt when there is none or it is not one.
    virtual std::optional<std::string> ReadText(std::string_view key) = 0;
    virtual std::optional<std::int32_t> ReadNumber(std::string_view key) = 0;
    virtual void WriteText(std::string_view key, std::string_view text) = 0;
    virtual void WriteNumber(std::string_view key, std::int32_t number) = 0;
    // Whether the value under key is set for the user by an administrator, so that the window shows
    // it and offers no other; what is written under such a key is dropped.
    virtual bool Enforced(std::string_view) { return false; }
};

// A store that holds nothing and keeps nothing: the windows' default, so that a window made
// without a store of its own (a test of something else) starts as on a first run and leaves the
// user's settings alone.
SettingsStore& NothingRemembered();

}  // namespace velior
