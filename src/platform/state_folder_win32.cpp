#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <string>

#include "platform/state_folder.h"
#include "platform/text_win32.h"

namespace velior {
namespace {

std::optional<std::wstring> LocalAppData()
{
    // The variable first: it is what the user's session (and a test) says the folder is.
    if (const wchar_t* variable = _wgetenv(L"LOCALAPPDATA"); variable && variable[0] != L'\0') return variable;
    PWSTR known = nullptr;
    std::optional<std::wstring> folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known))) folder = known;
    CoTaskMemFree(known);
    return folder;
}

}  // namespace

std::optional<std::string> JournalFolder()
{
    const std::optional<std::wstring> base = LocalAppData();
    if (!base) return std::nullopt;
    return Utf8FromWide(*base + L"\\Velior\\journal");
}

}  // namespace velior
