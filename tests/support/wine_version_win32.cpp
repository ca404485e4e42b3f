/*
 * Asks the ntdll already loaded here for an export that Wine adds, and calls it.
 */
#include <windows.h>

#include "support/wine_version.h"

namespace velior::test {

std::optional<std::string> WineVersion()
{
    using Function = const char* (*)();
    // This takes no reference, so there is nothing to free.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr) return std::nullopt;
    const auto function =
        reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(ntdll, "wine_get_version")));
    if (function == nullptr) return std::nullopt;
    return std::string(function());
}

}  // namespace velior::test
