#include "win32/prompts.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "platform/text_win32.h"
#include "res/version.h"
#include "win32/dialog.h"
#include "window/dialog_captions.h"

namespace velior::win32 {
namespace {

// The dialogs take their filter as pairs ended by '\0', the whole list by one more.
std::wstring FilterPairs(const std::wstring& filter)
{
    std::wstring pairs = filter;
    std::replace(pairs.begin(), pairs.end(), L'|', L'\0');
    pairs.push_back(L'\0');
    return pairs;
}

// The open and the save dialogs: the filter's first pair in force, room for any path, the folder to
// start in (empty: the system's choice), and the flags both take besides their own. The full path,
// empty when the dialog ended in any way but OK.
std::wstring RunFileDialog(BOOL(WINAPI* run)(OPENFILENAMEW*), HWND owner, const std::wstring& filter,
                           const wchar_t* defaultExtension, const std::wstring& startFolder, DWORD flags)
{
    const std::wstring pairs = FilterPairs(filter);
    std::vector<wchar_t> path(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = pairs.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrDefExt = defaultExtension;
    dialog.lpstrInitialDir = startFolder.empty() ? nullptr : startFolder.c_str();
    dialog.Flags = OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_ENABLESIZING | flags;
    if (!run(&dialog)) return {};
    return path.data();
}

// MessageBoxW centres its box on the screen. A hook on this thread sees the box activated before
// it shows and moves it over its owner, then removes itself.
thread_local HHOOK centringHook = nullptr;
thread_local HWND boxOwner = nullptr;

LRESULT CALLBACK CentreBoxOnOwner(int code, WPARAM wParam, LPARAM lParam)
{
    const HHOOK hook = centringHook;
    if (code == HCBT_ACTIVATE) {
        CentreWindow(reinterpret_cast<HWND>(wParam), boxOwner);
        UnhookWindowsHookEx(hook);
        centringHook = nullptr;
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

class StandardPrompts final : public Prompts {
public:
    int ShowMessage(HWND owner, const std::wstring& text, UINT type) override
    {
        if (owner != nullptr && centringHook == nullptr) {
            boxOwner = owner;
            centringHook = SetWindowsHookExW(WH_CBT, CentreBoxOnOwner, nullptr, GetCurrentThreadId());
        }
        const int answer = MessageBoxW(owner, text.c_str(), WideFromUtf8(kProgramName).c_str(), type);
        if (centringHook != nullptr) {  // the box never came up
            UnhookWindowsHookEx(centringHook);
            centringHook = nullptr;
        }
        return answer;
    }

    std::wstring ChooseFileToOpen(HWND owner, const std::wstring& filter, const std::wstring& startFolder) override
    {
        return RunFileDialog(GetOpenFileNameW, owner, filter, nullptr, startFolder, OFN_FILEMUSTEXIST);
    }

    std::wstring ChooseFileToSave(HWND owner, const std::wstring& filter) override
    {
        // Any default extension makes the dialog add the chosen filter's extension to a bare name.
        return RunFileDialog(GetSaveFileNameW, owner, filter, L"png", {}, OFN_OVERWRITEPROMPT);
    }
};

}  // namespace

Prompts& Prompts::Standard()
{
    static StandardPrompts prompts;
    return prompts;
}

std::wstring Prompts::LoadText(UINT id)
{
    const wchar_t* text = nullptr;
    // With a length of 0 the call hands out the resource's own text, which is not ended by '\0'.
    const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 ? std::wstring(text, static_cast<std::size_t>(length)) : std::wstring();
}

UINT IconOf(Severity severity)
{
    switch (severity) {
        case Severity::INFORMATION:
            return MB_ICONINFORMATION;
        case Severity::WARNING:
            return MB_ICONWARNING;
        case Severity::CRITICAL:
            break;
    }
    return MB_ICONERROR;
}

std::wstring FileFilter(std::span<const PictureFilter> filters)
{
    std::wstring filter;
    for (const PictureFilter& entry : filters) {
        // "*.*" is the system's own pattern for every file.
        const std::string patterns = entry.patterns == "*" ? "*.*" : entry.patterns;
        filter += WideFromUtf8(ShownFilterLabel(entry)) + L"|" + WideFromUtf8(patterns) + L"|";
    }
    return filter + L"|";
}

}  // namespace velior::win32
