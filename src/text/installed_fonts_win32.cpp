// Windows: the font files of the system's font folder and of the registry's font lists (the
// machine's, and the user's own since Windows 10), each read by FreeType for its faces' names.

#include <windows.h>

#include <algorithm>
#include <tuple>
#include <set>
#include <cwctype>
#include <string>

#include "platform/text_win32.h"
#include "text/installed_fonts.h"

namespace velior {
namespace {

constexpr wchar_t kFontsKey[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

std::wstring FontFolder()
{
    wchar_t windows[MAX_PATH] = {};
    const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
    // When the buffer is too small the call returns the size it needs, not a length written.
    if (length == 0 || length >= MAX_PATH) return {};
    return std::wstring(windows, length) + L"\\Fonts";
}

bool IsFontFile(const std::wstring& name)
{
    // The last dot counts and the case does not: "Arial.Bold.TTF" gives ".ttf".
    const auto dot = name.rfind(L'.');
    if (dot == std::wstring::npos) return false;
    std::wstring extension = name.substr(dot);
    for (wchar_t& c : extension) c = static_cast<wchar_t>(towlower(c));
    return extension == L".ttf" || extension == L".ttc" || extension == L".otf" || extension == L".otc";
}

// The files a registry font list names: a bare name lies in the font folder.
void AddRegistryFonts(HKEY root, const std::wstring& folder, std::set<std::wstring>& files)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, kFontsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    for (DWORD i = 0;; ++i) {
        // Sized for the longest value name the registry allows, 16383 characters and the closing
        // null.
        wchar_t name[16384];
        DWORD nameLength = static_cast<DWORD>(std::size(name));
        wchar_t data[MAX_PATH * 2];
        // Both lengths are overwritten by each call with what was stored, so they are set anew for
        // every value.
        DWORD dataBytes = sizeof(data) - sizeof(wchar_t);
        DWORD type = 0;
        const LONG status =
            RegEnumValueW(key, i, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataBytes);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) continue;
        // The size is in bytes and may or may not include a closing null: "arial.ttf" stored with
        // one is 20 bytes, 10 characters, 9 once trimmed. Left in place, the null would make the
        // extension test fail.
        std::wstring file(data, dataBytes / sizeof(wchar_t));
        while (!file.empty() && file.back() == L'\0') file.pop_back();
        if (!IsFontFile(file)) continue;
        const bool bare = file.find(L'\\') == std::wstring::npos && file.find(L'/') == std::wstring::npos;
        files.insert(bare ? folder + L"\\" + file : file);
    }
    RegCloseKey(key);
}

void AddFolderFonts(const std::wstring& folder, std::set<std::wstring>& files)
{
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    // A folder that cannot be listed adds nothing; the registry's files are still gathered.
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && IsFontFile(found.cFileName))
            files.insert(folder + L"\\" + found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Case folded, so that the registry's and the folder's spellings of one file meet.
std::wstring Folded(std::wstring path)
{
    for (wchar_t& c : path) c = static_cast<wchar_t>(towlower(c));
    return path;
}

}  // namespace

std::vector<InstalledFont> ListInstalledFonts()
{
    const std::wstring folder = FontFolder();
    // The set drops only paths spelled exactly alike; those that differ in case are caught by seen
    // below.
    std::set<std::wstring> named;
    AddFolderFonts(folder, named);
    AddRegistryFonts(HKEY_LOCAL_MACHINE, folder, named);
    AddRegistryFonts(HKEY_CURRENT_USER, folder, named);
    std::set<std::wstring> seen;
    std::vector<InstalledFont> fonts;
    FreetypeLibrary library = MakeFreetypeLibrary();
    if (!library) return fonts;
    for (const std::wstring& file : named) {
        // The folded path serves for comparison only. The file is opened and listed under the
        // first spelling in the set's order.
        if (!seen.insert(Folded(file)).second) continue;
        // A registry entry whose file is gone or unreadable yields no faces and so drops out here.
        for (InstalledFont& font : DescribeFontFile(library.get(), Utf8FromWide(file))) fonts.push_back(std::move(font));
    }
    // File and index settle faces of the same family and style, so the order, and with it the face
    // Closest takes on a tie, does not depend on how the files were found.
    std::sort(fonts.begin(), fonts.end(), [](const InstalledFont& a, const InstalledFont& b) {
        return std::tie(a.family, a.style, a.file, a.index) < std::tie(b.family, b.style, b.file, b.index);
    });
    return fonts;
}

}  // namespace velior
