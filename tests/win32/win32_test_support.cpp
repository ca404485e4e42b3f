/*
 * Lets a test play the user: scripted answers replace message boxes and file dialogs, pictures
 * held in memory replace the decoder, and messages to controls replace mouse and keyboard. Opening
 * a modal dialog blocks its caller, so WithModalDialog first sets a timer and a thread-local
 * search record; the dialog's own message loop then runs Poll, which finds the window and hands it
 * to the test.
 */
#include "win32_test_support.h"

#include <commctrl.h>

#include <cstdint>
#include <fstream>
#include <utility>
#include <vector>

#include "platform/text_win32.h"

namespace velior::test {

// The box is recorded before the hook runs and the answer is taken after it, so a hook may still
// queue the answer to this very box. With answers {IDYES, IDNO}, three boxes get IDYES, IDNO,
// IDOK.
int ScriptedPrompts::ShowMessage(HWND owner, const std::wstring& text, UINT type)
{
    messages.push_back({text, type});
    if (afterMessage) afterMessage(owner, messages.back());
    if (answers.empty()) return IDOK;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

std::wstring ScriptedPrompts::ChooseFileToOpen(HWND, const std::wstring& filter, const std::wstring& startFolder)
{
    folderOffered = startFolder;
    return NextPath(filter);
}

std::wstring ScriptedPrompts::ChooseFileToSave(HWND, const std::wstring& filter)
{
    return NextPath(filter);
}

// The filter is kept even when the script is empty, so a cancelled dialog still counts in filters.
// Open and save draw on one queue: paths must be queued in the order the dialogs appear.
std::wstring ScriptedPrompts::NextPath(const std::wstring& filter)
{
    filters.push_back(filter);
    if (paths.empty()) return {};
    std::wstring path = paths.front();
    paths.pop_front();
    return path;
}

void PictureShelf::Put(const std::wstring& path, Raster picture)
{
    pictures[Utf8FromWide(path)] = std::move(picture);
}

void PictureShelf::PutBroken(const std::wstring& path)
{
    pictures[Utf8FromWide(path)] = Raster();
}

void PictureShelf::Remove(const std::wstring& path)
{
    pictures.erase(Utf8FromWide(path));
}

// An unknown path is refused before beforePixels runs, a broken one after it, so a test can tell
// the two failures apart.
DecodedPicture PictureShelf::Decode(const std::string& path, const std::function<void()>& beforePixels) const
{
    const auto found = pictures.find(path);
    if (found == pictures.end()) return {PICTURE_NOT_PICTURE, {}};
    if (beforePixels) beforePixels();
    if (found->second.Empty()) return {PICTURE_DAMAGED, {}};
    return {PICTURE_DECODED, found->second};
}

Raster BandedPicture(int width, int height)
{
    std::vector<Argb> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool frame = x < 3 || y < 3 || x >= width - 3 || y >= height - 3;
            // Inside the frame the grey climbs by 7 a column and 3 a row and wraps at 256: x = 10,
            // y = 5 gives 85, pixel 0xFF555555.
            const auto grey = static_cast<Argb>(frame ? 0 : (x * 7 + y * 3) % 256);
            pixels[static_cast<std::size_t>(y) * width + x] = 0xFF000000u | grey << 16 | grey << 8 | grey;
        }
    }
    return Raster::FromPixels(std::move(pixels), width, height);
}

void WriteBmp(const std::filesystem::path& path, const Raster& picture)
{
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 has 15 bytes of colour and takes
    // 16 in the file.
    const int rowBytes = (picture.Width() * 3 + 3) / 4 * 4;
    const auto dataBytes = static_cast<std::uint32_t>(rowBytes * picture.Height());
    std::vector<std::uint8_t> file(54 + dataBytes, 0);
    const auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<std::uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(picture.Width()));
    // A positive height means the rows are stored bottom-up, hence the flipped row index below.
    put32(22, static_cast<std::uint32_t>(picture.Height()));
    file[26] = 1;
    file[28] = 24;
    put32(34, dataBytes);
    for (int y = 0; y < picture.Height(); ++y) {
        std::uint8_t* row = file.data() + 54 + static_cast<std::size_t>(picture.Height() - 1 - y) * rowBytes;
        for (int x = 0; x < picture.Width(); ++x) {
            const Argb pixel = picture.Pixel(x, y);
            row[3 * x] = static_cast<std::uint8_t>(pixel);
            row[3 * x + 1] = static_cast<std::uint8_t>(pixel >> 8);
            row[3 * x + 2] = static_cast<std::uint8_t>(pixel >> 16);
        }
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                static_cast<std::streamsize>(file.size()));
}

void DragTrackbar(HWND dialog, int id, int position)
{
    const HWND trackbar = GetDlgItem(dialog, id);
    // TBM_SETPOS sends the parent no notification, so the scroll message follows by hand.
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

void Activate(HWND dialog)
{
    if (GetActiveWindow() != dialog) SetActiveWindow(dialog);
}

}  // namespace

HWND FocusControl(HWND dialog, int id)
{
    Activate(dialog);
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, id)), TRUE);
    return GetFocus();
}

HWND PressKey(HWND dialog, UINT key)
{
    Activate(dialog);
    for (const UINT message : {WM_KEYDOWN, WM_KEYUP}) {
        // The focus is read anew for the key-up, since the key-down may have moved it, as Tab
        // does.
        MSG press{GetFocus(), message, key, 0, 0, {}};
        if (!IsDialogMessageW(dialog, &press)) {
            TranslateMessage(&press);
            DispatchMessageW(&press);
        }
        // Escape or Enter may have destroyed the dialog, leaving nothing to take the key-up.
        if (!IsWindow(dialog)) return nullptr;
    }
    // What the dialog posted to itself on the way (a button's click, the radio buttons' checks).
    MSG posted;
    while (PeekMessageW(&posted, nullptr, 0, 0, PM_REMOVE)) {
        if (!IsWindow(dialog) || !IsDialogMessageW(dialog, &posted)) {
            TranslateMessage(&posted);
            DispatchMessageW(&posted);
        }
    }
    return GetFocus();
}

void SelectListItem(HWND dialog, int id, int index)
{
    const HWND list = GetDlgItem(dialog, id);
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

namespace {

constexpr UINT kPollMilliseconds = 10;
// 500 polls of 10 ms: the search gives up after about 5 seconds.
constexpr int kPollsBeforeGivingUp = 500;

struct ModalSearch {
    std::wstring caption;
    const std::function<void(HWND)>* act;
    UINT_PTR timer = 0;
    int polls = 0;
    bool found = false;
};
// A timer procedure gets no pointer from its caller, so Poll finds its search here; null means
// none is running.
thread_local ModalSearch* search = nullptr;

BOOL CALLBACK AddIfDialog(HWND window, LPARAM found)
{
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::wstring(name) == L"#32770") reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

std::vector<HWND> ThreadDialogs()
{
    std::vector<HWND> dialogs;
    EnumThreadWindows(GetCurrentThreadId(), AddIfDialog, reinterpret_cast<LPARAM>(&dialogs));
    return dialogs;
}

void CALLBACK Poll(HWND, UINT, UINT_PTR, DWORD)
{
    // KillTimer leaves a WM_TIMER already queued, so a late tick can come after the search ended.
    if (search == nullptr) return;
    for (const HWND dialog : ThreadDialogs()) {
        // A modal dialog disables its owner, so the enabled test passes over windows waiting
        // behind another.
        if (IsWindowEnabled(dialog) && WindowText(dialog) == search->caption) {
            // The search is closed before act runs: act may pump messages, and a further tick
            // would otherwise call it again.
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
    // The timer belongs to no window, so any message loop of this thread runs Poll, the modal one
    // inside open included. It must be set before open, which blocks until the dialog ends.
    state.timer = SetTimer(nullptr, 0, kPollMilliseconds, Poll);
    search = &state;
    open();
    // Still set when open returned before Poll found the dialog or gave up; the pointer must not
    // outlive state.
    if (search == &state) {
        KillTimer(nullptr, state.timer);
        search = nullptr;
    }
    return state.found;
}

}  // namespace velior::test
