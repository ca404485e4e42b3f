#pragma once
// RegistryStore: a SettingsStore on the values of one registry key, texts as REG_SZ and numbers as
// REG_DWORD: the user's under HKEY_CURRENT_USER (Software\Velior), or read only one of the
// administrator's under HKEY_LOCAL_MACHINE (platform_settings.h). A value of another type (REG_BINARY
// where a DWORD belongs, REG_EXPAND_SZ, REG_QWORD) or longer than kMaxStoredText reads as none; a
// key that cannot be made or written loses what is written to it without a word.

#include <windows.h>

#include "settings/settings_store.h"

namespace velior::win32 {

inline constexpr wchar_t kSettingsKey[] = L"Software\\Velior";
inline constexpr wchar_t kPolicyKey[] = L"Software\\Policies\\Velior";

class RegistryStore final : public SettingsStore {
public:
    // HKEY_CURRENT_USER\subkey, made when it is missing.
    explicit RegistryStore(const wchar_t* subkey = kSettingsKey);
    // root\subkey read only, in the 64-bit view; nothing is made, and a missing key holds nothing.
    RegistryStore(HKEY root, const wchar_t* subkey);
    ~RegistryStore() override;
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    std::optional<std::string> ReadText(std::string_view key) override;
    std::optional<std::int32_t> ReadNumber(std::string_view key) override;
    void WriteText(std::string_view key, std::string_view text) override;
    void WriteNumber(std::string_view key, std::int32_t number) override;

private:
    HKEY key = nullptr;  // nullptr: neither made nor opened; everything reads as none
    bool writable = true;
};

}  // namespace velior::win32
