/*
 * Reads one text of a device node into a fixed, zeroed buffer and returns it as UTF-8, or an empty
 * string when the read fails or the value is not text.
 */
#include "platform/device_properties_win32.h"

#include "platform/text_win32.h"

namespace velior {
namespace {

constexpr DWORD kMaxText = 1024;  // characters; the texts read are a line each

std::string RegistryText(HKEY key, const wchar_t* name)
{
    wchar_t text[kMaxText + 1] = {};
    DWORD size = kMaxText * sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return {};
    }
    return Utf8FromWide(text);
}

}  // namespace

std::string DeviceProperty(HDEVINFO set, SP_DEVINFO_DATA& node, DWORD property)
{
    // The query may fill only kMaxText characters, so the zeros after them end even a value stored
    // without its null. Conversion stops at the first null: the list "A", "B" gives "A".
    wchar_t text[kMaxText + 2] = {};
    DWORD type = 0;
    if (!SetupDiGetDeviceRegistryPropertyW(set, &node, property, &type, reinterpret_cast<BYTE*>(text),
                                           kMaxText * sizeof(wchar_t), nullptr) ||
        (type != REG_SZ && type != REG_MULTI_SZ)) {
        return {};
    }
    return Utf8FromWide(text);
}

std::string DeviceKeyText(HDEVINFO set, SP_DEVINFO_DATA& node, DWORD which, const wchar_t* name)
{
    HKEY key = SetupDiOpenDevRegKey(set, &node, DICS_FLAG_GLOBAL, 0, which, KEY_QUERY_VALUE);
    // SetupDiOpenDevRegKey reports failure with this value, not with a null key.
    if (key == INVALID_HANDLE_VALUE) return {};
    std::string text = RegistryText(key, name);
    RegCloseKey(key);
    return text;
}

}  // namespace velior
