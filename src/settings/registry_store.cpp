#include "settings/registry_store.h"

#include <algorithm>

#include "platform/text_win32.h"

namespace velior::win32 {
namespace {

std::wstring ValueName(std::string_view key)
{
    return WideFromUtf8(key);
}

}  // namespace

RegistryStore::RegistryStore(const wchar_t* subkey)
{
    if (RegCreateKeyExW(HKEY_CURRENT_USER, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_QUERY_VALUE | KEY_SET_VALUE,
                        nullptr, &key, nullptr) == ERROR_SUCCESS)
        return;
    // A key the user may read but not write (set up so by an administrator): still remembered from.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, subkey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) key = nullptr;
}

RegistryStore::RegistryStore(HKEY root, const wchar_t* subkey) : writable(false)
{
    if (RegOpenKeyExW(root, subkey, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) key = nullptr;
}

RegistryStore::~RegistryStore()
{
    if (key != nullptr) RegCloseKey(key);
}

std::optional<std::string> RegistryStore::ReadText(std::string_view name)
{
    if (key == nullptr) return std::nullopt;
    const std::wstring value = ValueName(name);
    DWORD type = 0;
    DWORD size = 0;
    // The size first: a huge value is refused before anything is allocated for it.
    if (RegQueryValueExW(key, value.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ ||
        size > kMaxStoredText * sizeof(wchar_t))
        return std::nullopt;
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    DWORD read = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    // Read again for the type: the value may have changed in between.
    if (RegQueryValueExW(key, value.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &read) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return std::nullopt;
    text.resize(read / sizeof(wchar_t));
    // A REG_SZ written by another program need not end with '\0', or may hold more after one: the
    // text is what comes before the first.
    text.resize(std::min(text.find(L'\0'), text.size()));
    std::string utf8 = Utf8FromWide(text);
    if (utf8.size() > kMaxStoredText) return std::nullopt;
    return utf8;
}

std::optional<std::int32_t> RegistryStore::ReadNumber(std::string_view name)
{
    if (key == nullptr) return std::nullopt;
    DWORD type = 0;
    DWORD number = 0;
    DWORD size = sizeof number;
    if (RegQueryValueExW(key, ValueName(name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&number), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof number)
        return std::nullopt;
    return static_cast<std::int32_t>(number);  // a position left of the first screen is stored as it is
}

void RegistryStore::WriteText(std::string_view name, std::string_view text)
{
    if (key == nullptr || !writable) return;
    const std::wstring wide = WideFromUtf8(text);
    RegSetValueExW(key, ValueName(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                   static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
}

void RegistryStore::WriteNumber(std::string_view name, std::int32_t number)
{
    if (key == nullptr || !writable) return;
    const auto value = static_cast<DWORD>(number);
    RegSetValueExW(key, ValueName(name).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

}  // namespace velior::win32
