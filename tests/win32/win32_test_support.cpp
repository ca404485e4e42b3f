#include "win32_test_support.h"

#include <commctrl.h>

namespace velior::test {

int ScriptedPrompts::ShowMessage(HWND owner, const std::wstring& text, UINT type)
{
    messages.push_back({text, type});
    if (afterMessage) afterMessage(owner, messages.back());
    if (answers.empty()) return IDOK;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

std::wstring ScriptedPrompts::ChooseFileToOpen(HWND, const std::wstring& filter)
{
    filters.push_back(filter);
    if (paths.empty()) return {};
    std::wstring path = paths.front();
    paths.pop_front();
    return path;
}

Raster PictureShelf::Decode(const std::wstring& path) const
{
    const auto found = pictures.find(path);
    return found == pictures.end() ? Raster() : found->second;
}

Raster BandedPicture(int width, int height)
{
    std::vector<Argb> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool frame = x < 3 || y < 3 || x >= width - 3 || y >= height - 3;
            const auto grey = static_cast<Argb>(frame ? 0 : (x * 7 + y * 3) % 256);
            pixels[static_cast<std::size_t>(y) * width + x] = 0xFF000000u | grey << 16 | grey << 8 | grey;
        }
    }
    return Raster::FromPixels(std::move(pixels), width, height);
}

void DragTrackbar(HWND dialog, int id, int position)
{
    const HWND trackbar = GetDlgItem(dialog, id);
    SendMessageW(trackbar, TBM_SETPOS, TRUE, position);
    const bool vertical = (GetWindowLongW(trackbar, GWL_STYLE) & TBS_VERT) != 0;
    SendMessageW(dialog, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, position),
                 reinterpret_cast<LPARAM>(trackbar));
}

void Click(HWND dialog, int id)
{
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

namespace {

constexpr UINT kPollMilliseconds = 10;
constexpr int kPollsBeforeGivingUp = 500;

struct ModalSearch {
    std::wstring caption;
    const std::function<void(HWND)>* act;
    UINT_PTR timer = 0;
    int polls = 0;
    bool found = false;
};
thread_local ModalSearch* search = nullptr;

std::vector<HWND> ThreadDialogs()
{
    std::vector<HWND> dialogs;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) {
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            if (std::wstring(name) == L"#32770") reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&dialogs));
    return dialogs;
}

void CALLBACK Poll(HWND, UINT, UINT_PTR, DWORD)
{
    if (search == nullptr) return;
    for (const HWND dialog : ThreadDialogs()) {
        if (IsWindowEnabled(dialog) && WindowText(dialog) == search->caption) {
            KillTimer(nullptr, search->timer);
            search->found = true;
            const auto* act = search->act;
            search = nullptr;
            (*act)(dialog);
            return;
        }
    }
    if (++search->polls < kPollsBeforeGivingUp) return;
    KillTimer(nullptr, search->timer);
    search = nullptr;
    // Whatever modal dialog is open is ended, so that the test fails instead of hanging.
    for (const HWND dialog : ThreadDialogs())
        if (IsWindowEnabled(dialog)) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

}  // namespace

bool WithModalDialog(const std::wstring& caption, const std::function<void(HWND)>& act,
                     const std::function<void()>& open)
{
    ModalSearch state{caption, &act};
    state.timer = SetTimer(nullptr, 0, kPollMilliseconds, Poll);
    search = &state;
    open();
    if (search == &state) {
        KillTimer(nullptr, state.timer);
        search = nullptr;
    }
    return state.found;
}

}  // namespace velior::test
