// Drives the real velior.exe, started beside this program under the same Wine server
// (velior_exe_under_wine.sh), as a user would with messages to its windows: chooses a picture in
// the system's open-file dialog, writes it into the simulated register on the port of the test run,
// and checks the final message and the logo the register received against the previewed one.
// Environment: VELIOR_PICTURE (the picture), VELIOR_PREVIEW (its preview as PBM), both paths of the
// build machine, VELIOR_LOGO_HEIGHT (the logo's height, set on the height slider: a short logo is a
// short write); VELIOR_TEST_COM and VELIOR_REGISTER_LOG from with_register.sh.

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/text_win32.h"
#include "res/resource_ids.h"
#include "support/register_output_win32.h"

namespace velior::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kWindowWait = 15s;  // for a window to come or go
constexpr auto kWriteWait = 90s;   // a whole logo at 4800 baud
constexpr int kMessageBoxText = 0xFFFF;  // the text of a message box, as Windows and Wine number it

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Asks found until it gives a window or the time is up; nullptr then.
HWND WaitForWindow(std::chrono::milliseconds limit, const std::function<HWND()>& found)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (const HWND window = found()) return window;
        if (std::chrono::steady_clock::now() >= deadline) return nullptr;
        std::this_thread::sleep_for(20ms);
    }
}

bool WaitUntilGone(HWND window)
{
    return WaitForWindow(kWindowWait, [&]() -> HWND { return IsWindow(window) ? nullptr : window; }) != nullptr;
}

std::wstring ClassName(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// Asked of the window itself (GetWindowText does not ask a window of another process), bounded in
// case velior.exe stops answering.
std::wstring Text(HWND window)
{
    std::vector<wchar_t> text(1024, L'\0');
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                             5000, &length))
        return {};
    return std::wstring(text.data(), length);
}

std::wstring ProgramName(DWORD process)
{
    const HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    if (handle == nullptr) return {};
    wchar_t path[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    const bool named = QueryFullProcessImageNameW(handle, 0, path, &length);
    CloseHandle(handle);
    return named ? std::filesystem::path(path).filename().wstring() : std::wstring();
}

struct DialogSearch {
    const std::function<bool(HWND)>* accept;
    HWND found = nullptr;
};

BOOL CALLBACK StopAtAcceptedDialog(HWND window, LPARAM data)
{
    auto& state = *reinterpret_cast<DialogSearch*>(data);
    if (!IsWindowVisible(window) || ClassName(window) != L"#32770" || !(*state.accept)(window)) return TRUE;
    state.found = window;
    return FALSE;
}

// The first visible top-level dialog for which accept says yes.
HWND FindDialog(const std::function<bool(HWND)>& accept)
{
    DialogSearch search{&accept};
    EnumWindows(StopAtAcceptedDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForDialogOwnedBy(HWND owner, const std::function<bool(HWND)>& accept, std::chrono::milliseconds limit = kWindowWait)
{
    return WaitForWindow(limit, [&] {
        return FindDialog([&](HWND window) { return GetWindow(window, GW_OWNER) == owner && accept(window); });
    });
}

bool IsMessageBox(HWND window)
{
    return GetDlgItem(window, kMessageBoxText) != nullptr;
}

std::string MessageText(HWND box)
{
    return Utf8FromWide(Text(GetDlgItem(box, kMessageBoxText)));
}

// A click on a button as the user's: the button notifies its dialog. Posted, since the click may
// start a modal loop in velior.exe that would hold a sent message until it ends.
void Click(HWND button)
{
    PostMessageW(button, BM_CLICK, 0, 0);
}

std::optional<std::string> ReadFile(const std::string& path)
{
    std::ifstream in(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(VeliorExe, WritesTheChosenPictureIntoTheRegister)
{
    const std::string picture = HostPath(Environment("VELIOR_PICTURE"));
    const std::optional<Dots> shown = ReadPbm(ReadFile(HostPath(Environment("VELIOR_PREVIEW"))).value_or(""));
    ASSERT_TRUE(shown) << "no preview in VELIOR_PREVIEW";
    const int height = std::atoi(Environment("VELIOR_LOGO_HEIGHT").c_str());
    ASSERT_TRUE(height > 0 && static_cast<std::size_t>(height) <= shown->size()) << "no logo height in VELIOR_LOGO_HEIGHT";
    const std::wstring port = WideFromUtf8(Environment("VELIOR_TEST_COM"));
    ASSERT_FALSE(port.empty()) << "no port in VELIOR_TEST_COM";

    const HWND main = WaitForWindow(kWindowWait, [] {
        return FindDialog([](HWND window) {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            return Text(window) == L"Velior" && ProgramName(process) == L"velior.exe";
        });
    });
    ASSERT_NE(main, nullptr) << "no window \"Velior\" of velior.exe";

    Click(GetDlgItem(main, IDC_CHOOSE_PICTURE));
    const auto fileNameBox = [](HWND dialog) {
        const HWND combo = GetDlgItem(dialog, 0x47C);  // cmb13 of the explorer-style dialog
        return combo != nullptr ? combo : GetDlgItem(dialog, 0x480);  // edt1 of older ones
    };
    const HWND open = WaitForDialogOwnedBy(main, [&](HWND window) { return fileNameBox(window) != nullptr; });
    ASSERT_NE(open, nullptr) << "no open-file dialog after \"Выбрать рисунок\"";
    SendMessageW(fileNameBox(open), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(WideFromUtf8(picture).c_str()));
    Click(GetDlgItem(open, IDOK));
    ASSERT_TRUE(WaitUntilGone(open)) << "the open-file dialog stayed open with " << picture;

    // The height slider moved as a drag ends: the trackbar at its place, then its notification.
    const HWND heightSlider = GetDlgItem(main, IDC_HEIGHT_SLIDER);
    SendMessageW(heightSlider, TBM_SETPOS, TRUE, height);
    SendMessageW(main, WM_VSCROLL, MAKEWPARAM(TB_THUMBPOSITION, height), reinterpret_cast<LPARAM>(heightSlider));
    const std::wstring size = L"192:" + std::to_wstring(height);
    ASSERT_EQ(Utf8FromWide(Text(GetDlgItem(main, IDC_SIZE_BOX))), Utf8FromWide(size));

    Click(GetDlgItem(main, IDC_WRITE_TO_ECR));
    const HWND question = WaitForDialogOwnedBy(main, IsMessageBox);
    ASSERT_NE(question, nullptr) << "no question after \"Записать в ЭККА\"";
    ASSERT_NE(MessageText(question).find("Z-Отчет"), std::string::npos) << MessageText(question);
    Click(GetDlgItem(question, IDYES));

    const HWND write = WaitForDialogOwnedBy(main, [](HWND window) { return Text(window) == L"Запись логотипа"; });
    ASSERT_NE(write, nullptr) << "no dialog \"Запись логотипа\" after Yes";
    const HWND ports = GetDlgItem(write, IDC_PORT_LIST);
    const LRESULT index = SendMessageW(ports, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(port.c_str()));
    ASSERT_NE(index, CB_ERR) << "no " << Utf8FromWide(port) << " in the port list";
    SendMessageW(ports, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    Click(GetDlgItem(write, IDC_WRITE));

    const HWND ended = WaitForDialogOwnedBy(write, IsMessageBox, kWriteWait);
    ASSERT_NE(ended, nullptr) << "no message within " << kWriteWait.count() << " s of \"Записать\"";
    EXPECT_EQ(MessageText(ended), "Программирование логотипа завершено успешно.");
    Click(GetDlgItem(ended, IDOK));
    ASSERT_TRUE(WaitUntilGone(ended)) << "the final message stayed open";

    const std::optional<RegisterReport> received = WaitForRegisterReport();
    ASSERT_TRUE(received) << "the register did not see the end of a write";
    EXPECT_NE(received->summary.find("заголовок QS-480A"), std::string::npos) << received->summary;  // the default model
    // The preview is the whole logo area, white below the logo.
    const Dots logo(shown->begin(), shown->begin() + height), below(shown->begin() + height, shown->end());
    EXPECT_EQ(BlackDots(below), 0u);
    EXPECT_TRUE(SameDots(received->logo, logo));
    EXPECT_GT(BlackDots(received->logo), 100u);  // the comparison is not between two white pictures

    Click(GetDlgItem(write, IDCANCEL));
    ASSERT_TRUE(WaitUntilGone(write)) << "\"Запись логотипа\" stayed open after \"Закрыть\"";
    Click(GetDlgItem(main, IDCANCEL));
    ASSERT_TRUE(WaitUntilGone(main)) << "the window stayed open after \"Закрыть\"";
}

}  // namespace
}  // namespace velior::test
