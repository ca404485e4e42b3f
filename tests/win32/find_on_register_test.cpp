// "Найти ЭККА" of the Win32 write dialog against the simulated register of the Linux build, on the
// COM port the harness maps (tests/support/wine/with_register.sh): found at the dialog's choice,
// then written to; and a search closed midway, every way of closing, which leaves the port free at
// once. Without the harness's port the tests skip.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/text_win32.h"
#include "res/resource_ids.h"
#include "win32/save_ecr_logo_dlg.h"
#include "win32_test_support.h"

namespace {

using namespace std::chrono_literals;
using namespace velior::test;
using ::testing::HasSubstr;
using velior::win32::CSaveECRLogoDlg;
using velior::win32::Prompts;

constexpr auto kSearchLimit = 20s;  // far beyond a search that ends on its first port here

velior::WriteOffer LogoWrite()
{
    velior::LogoArea area(velior::kLogoAreaWidth, 3);
    for (int y = 0; y < 3; ++y) area.SetBlack(y, y);
    return velior::OfferWrite(area, velior::EcrModel::QS480B, velior::LogoPlacement::BETWEEN_RECEIPTS);
}

class FindTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* harnessPort = std::getenv("VELIOR_TEST_COM");
        if (harnessPort == nullptr) GTEST_SKIP() << "runs under tests/support/wine/with_register.sh, which names the port";
        port = harnessPort;
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
    }

    // A fresh write dialog with the harness's port, the speed and the number chosen.
    void OpenWithChoice(const wchar_t* speed, const wchar_t* number)
    {
        velior::win32::WindowServices services;
        services.prompts = &prompts;
        services.write.wakeUpFlag = &wakeUpFlag;
        dialog = std::make_unique<CSaveECRLogoDlg>(LogoWrite(), services);
        window = dialog->Create(nullptr);
        ASSERT_NE(window, nullptr);
        for (const auto& [id, text] : {std::pair{IDC_PORT_LIST, velior::WideFromUtf8(port)},
                                       std::pair{IDC_SPEED_LIST, std::wstring(speed)},
                                       std::pair{IDC_ECR_NUMBER_LIST, std::wstring(number)}})
            ASSERT_NE(SendDlgItemMessageW(window, id, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(text.c_str())),
                      CB_ERR);
    }

    // Runs the dialog's messages, as the program's loop does, until `done` or the limit.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kSearchLimit)
    {
        for (const auto until = std::chrono::steady_clock::now() + limit; !done();) {
            if (std::chrono::steady_clock::now() > until) return false;
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (IsWindow(window) && IsDialogMessageW(window, &message)) continue;
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            Sleep(5);
        }
        return true;
    }

    std::wstring Selected(int id) const
    {
        wchar_t text[16] = {};
        const LRESULT index = SendDlgItemMessageW(window, id, CB_GETCURSEL, 0, 0);
        SendDlgItemMessageW(window, id, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        return text;
    }

    bool Enabled(int id) const { return IsWindowEnabled(GetDlgItem(window, id)) != FALSE; }
    LRESULT Progress() const { return SendDlgItemMessageW(window, IDC_PROGRESS, PBM_GETPOS, 0, 0); }
    LRESULT ProgressTop() const { return SendDlgItemMessageW(window, IDC_PROGRESS, PBM_GETRANGE, FALSE, 0); }

    // The tip of the progress bar, from the tooltip the dialog owns.
    std::wstring ProgressTip() const
    {
        for (HWND tip = nullptr; (tip = FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr)) != nullptr;) {
            if (GetWindow(tip, GW_OWNER) != window) continue;
            wchar_t text[512] = {};
            TTTOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            tool.hwnd = window;
            tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(window, IDC_PROGRESS));
            tool.lpszText = text;
            SendMessageW(tip, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
            return text;
        }
        return {};
    }

    // Wine lets a second opener have a COM port that is open, so whether the search still holds it
    // is seen in this process's handle table: the character devices open (a COM port is one).
    static int DeviceHandles()
    {
        constexpr std::uintptr_t kHandleValues = 0x4000;  // far beyond this process's few hundred
        int count = 0;
        for (std::uintptr_t value = 4; value < kHandleValues; value += 4) {
            const auto handle = reinterpret_cast<HANDLE>(value);
            DWORD flags = 0;
            if (GetHandleInformation(handle, &flags) && GetFileType(handle) == FILE_TYPE_CHAR) ++count;
        }
        return count;
    }

    std::string port;
    ScriptedPrompts prompts;
    velior::WakeUpFlag wakeUpFlag;
    std::unique_ptr<CSaveECRLogoDlg> dialog;
    HWND window = nullptr;
};

// The register answers 01 and 03, at 19200 bit/s only. Chosen 03 at 19200, it is found at the choice,
// through the lists, the button, the bar and its tip as the model draws them; the lists then show
// it, and the write that follows reaches it. (The order of the probes and what each outcome shows
// are the model's: tests/window.)
using OnTwoNumbers = FindTest;

TEST_F(OnTwoNumbers, FindSetsTheListsToTheRegisterFound)
{
    struct Case {
        const char* name;
        const wchar_t* chosenSpeed;
        const wchar_t* chosenNumber;
        const wchar_t* foundNumber;
    };
    for (const Case& c : {Case{"at the choice", L"19200", L"03", L"03"}}) {
        SCOPED_TRACE(c.name);
        prompts.messages.clear();
        OpenWithChoice(c.chosenSpeed, c.chosenNumber);
        Click(window, IDC_FIND_ECR);
        EXPECT_FALSE(Enabled(IDC_WRITE));
        EXPECT_FALSE(Enabled(IDC_FIND_ECR));
        EXPECT_GE(ProgressTop(), 800);
        EXPECT_THAT(velior::Utf8FromWide(ProgressTip()), HasSubstr("Поиск ЭККА: "));
        ASSERT_TRUE(PumpUntil([&] { return !prompts.messages.empty(); }));

        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text, std::wstring(L"ЭККА № ") + c.foundNumber + L" найден: " +
                                                velior::WideFromUtf8(port) + L", 19200 бит/с.");
        EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_ICONINFORMATION | MB_OK));
        EXPECT_EQ(Selected(IDC_PORT_LIST), velior::WideFromUtf8(port));
        EXPECT_EQ(Selected(IDC_SPEED_LIST), L"19200");
        EXPECT_EQ(Selected(IDC_ECR_NUMBER_LIST), c.foundNumber);
        EXPECT_TRUE(Enabled(IDC_WRITE));
        EXPECT_TRUE(Enabled(IDC_FIND_ECR));
        EXPECT_EQ(ProgressTop(), 4) << "back to the write's header and three rows";
        EXPECT_EQ(ProgressTip(), L"");
    }

    Click(window, IDC_WRITE);
    ASSERT_TRUE(PumpUntil([&] { return prompts.messages.size() == 2; }));
    EXPECT_EQ(prompts.messages[1].text, Prompts::LoadText(IDS_WRITE_SUCCEEDED));
}

// Nobody answers: the search would take minutes. Each way of closing stops it within the probe
// under way (two probes would be a second), shows nothing more, and closes the port.
using OnSilentLine = FindTest;

TEST_F(OnSilentLine, ClosingMidSearchStopsWithinOneProbeAndFreesThePort)
{
    struct Case {
        const char* name;
        std::function<void(HWND)> close;
    };
    const std::vector<Case> cases = {
        {"the close button", [](HWND dialog) { Click(dialog, IDCANCEL); }},
        {"the close box", [](HWND dialog) { SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Escape", [](HWND dialog) { PostMessageW(dialog, WM_KEYDOWN, VK_ESCAPE, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWithChoice(L"9600", L"01");
        const int idle = DeviceHandles();
        Click(window, IDC_FIND_ECR);
        ASSERT_TRUE(PumpUntil([&] { return Progress() >= 2; }));
        EXPECT_THAT(velior::Utf8FromWide(ProgressTip()), HasSubstr("осталось не более"));
        EXPECT_EQ(DeviceHandles(), idle + 1) << "the search holds the port";

        const auto pressed = std::chrono::steady_clock::now();
        c.close(window);
        ASSERT_TRUE(PumpUntil([&] { return !IsWindow(window); }, 5s));
        EXPECT_LT(std::chrono::steady_clock::now() - pressed, 1s);
        EXPECT_EQ(DeviceHandles(), idle) << "the port is closed";
        EXPECT_TRUE(prompts.messages.empty());
        dialog.reset();
    }
}

}  // namespace
