// A whole write through the Win32 windows, from a picture file decoded as velior.exe decodes it to
// the simulated register of the Linux build, on the pseudo-terminal that the harness
// (tests/support/wine/with_register.sh) maps to a COM name under Wine. Without the harness's port
// the tests skip: they never open a COM port of their own choosing.

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/text_win32.h"
#include "res/resource_ids.h"
#include "res/strings.h"
#include "platform/record_file.h"
#include "support/records_read_back.h"
#include "support/state_home.h"
#include "support/register_output_win32.h"
#include "support/temp_folder.h"
#include "win32/prompts.h"
#include "win32/velior_dlg.h"
#include "win32_test_support.h"
#include "write/write_offer.h"

namespace {

using namespace std::chrono_literals;
using velior::win32::Prompts;
using namespace velior::test;

constexpr int kLogoHeight = 16;

class RegisterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* harnessPort = std::getenv("VELIOR_TEST_COM");
        if (harnessPort == nullptr) GTEST_SKIP() << "runs under tests/support/wine/with_register.sh, which names the port";
        port = velior::WideFromUtf8(harnessPort);
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        // Decoded as velior.exe decodes it, by the system's decoders.
        WriteBmp(pictures.PathOf("логотип.bmp"), BandedPicture(400, 300));
        velior::win32::WindowServices services{&prompts, velior::DecodePicture};
        services.write.wakeUpFlag = &wakeUpFlag;
        dialog = std::make_unique<velior::win32::CVeliorDlg>(services);
        window = dialog->Create(nullptr);
        ASSERT_NE(window, nullptr);
        prompts.paths.push_back(velior::WideFromUtf8(pictures.Utf8("логотип.bmp")));
        Click(window, IDC_CHOOSE_PICTURE);
        ASSERT_TRUE(dialog->Preview().HasBlackAndWhite());
        DragTrackbar(window, IDC_HEIGHT_SLIDER, kLogoHeight);
        Click(window, IDC_MODEL_B);  // one wake-up for the whole write: a short test
    }

    // Presses "Записать в ЭККА", answers Yes, chooses the harness's port and presses "Записать";
    // true when the write dialog opened and closed again.
    bool WriteThroughTheWindow()
    {
        prompts.answers.push_back(IDYES);
        return WithModalDialog(
            L"Запись логотипа",
            [&](HWND write) {
                SendDlgItemMessageW(write, IDC_PORT_LIST, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(port.c_str()));
                Click(write, IDC_WRITE);
                writeEnabledWhileWriting = IsWindowEnabled(GetDlgItem(write, IDC_WRITE));
            },
            [&] { Click(window, IDC_WRITE_TO_ECR); });
    }

    std::wstring port;
    ScriptedPrompts prompts;
    TempFolder pictures{"запись"};
    velior::WakeUpFlag wakeUpFlag;
    std::unique_ptr<velior::win32::CVeliorDlg> dialog;
    HWND window = nullptr;
    bool writeEnabledWhileWriting = true;
};

using OnRegister = RegisterTest;

TEST_F(OnRegister, TheRegisterPrintsThePreviewDotForDot)
{
    LRESULT progressAtSuccess = -1;
    prompts.afterMessage = [&](HWND owner, const ScriptedPrompts::Message& message) {
        if (message.text != Prompts::LoadText(IDS_WRITE_SUCCEEDED)) return;
        progressAtSuccess = SendDlgItemMessageW(owner, IDC_PROGRESS, PBM_GETPOS, 0, 0);
        PostMessageW(owner, WM_COMMAND, IDCANCEL, 0);  // the user closes the dialog
    };
    {
        StateHome state(pictures.PathOf("данные"));
        ASSERT_TRUE(WriteThroughTheWindow());
    }
    EXPECT_FALSE(writeEnabledWhileWriting);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].text, Prompts::LoadText(IDS_WRITE_SUCCEEDED));
    EXPECT_EQ(prompts.messages[1].type, static_cast<UINT>(MB_ICONINFORMATION | MB_OK));
    EXPECT_EQ(progressAtSuccess, kLogoHeight + 1);

    Dots shown;
    const auto& area = dialog->Preview().Area();
    for (int y = 0; y < kLogoHeight; ++y) {
        std::string row;
        for (int x = 0; x < velior::kLogoAreaWidth; ++x) row += area.IsBlack(x, y) ? '#' : '.';
        shown.push_back(row);
    }
    ASSERT_GT(BlackDots(shown), 0u);
    // The register prints the logo when the end sequence has come.
    const std::optional<RegisterReport> received = WaitForRegisterReport();
    ASSERT_TRUE(received) << "the register did not see the end of a write";
    EXPECT_NE(received->summary.find("Запись окончена: заголовок QS-480B, размещение 1, строк получено 16 из 16 (таблица 139)"),
              std::string::npos)
        << received->summary;
    EXPECT_TRUE(SameDots(received->logo, shown));

    // The write's record names the picture the logo was made from.
    std::ifstream file(pictures.PathOf("данные") / "Velior" / "journal" / "history.csv", std::ios::binary);
    std::stringstream history;
    history << file.rdbuf();
    const auto records = ReadCsv(history.str().substr(std::min(history.str().size(), velior::kUtf8ByteOrderMark.size())));
    ASSERT_TRUE(records && records->size() == 2) << history.str();
    EXPECT_EQ(records->back()[7], "логотип.bmp");
}

// Closing mid-write asks; "No" lets the write go on, "Yes" stops it and tells how far it got.
TEST_F(OnRegister, ClosingDuringTheWriteAsksAndYesStopsItWithTheCount)
{
    prompts.answers = {IDYES, IDNO, IDYES};  // the Z-report, then the two questions on closing
    const std::wstring question = velior::WideFromUtf8(velior::strings::kStopWriteQuestion);
    int asked = 0;
    prompts.afterMessage = [&](HWND owner, const ScriptedPrompts::Message& message) {
        if (message.text != question || ++asked > 1) return;
        PostMessageW(owner, WM_COMMAND, IDCANCEL, 0);  // answered "No"; the user closes once more
    };
    const bool opened = WithModalDialog(
        L"Запись логотипа",
        [&](HWND write) {
            SendDlgItemMessageW(write, IDC_PORT_LIST, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                reinterpret_cast<LPARAM>(port.c_str()));
            Click(write, IDC_WRITE);
            PostMessageW(write, WM_COMMAND, IDCANCEL, 0);
        },
        [&] { Click(window, IDC_WRITE_TO_ECR); });
    ASSERT_TRUE(opened);
    ASSERT_EQ(prompts.messages.size(), 4u);
    EXPECT_EQ(prompts.messages[1].text, question);
    EXPECT_EQ(prompts.messages[1].type, static_cast<UINT>(MB_ICONQUESTION | MB_YESNO));
    EXPECT_EQ(prompts.messages[2].text, question);
    const std::string told = velior::Utf8FromWide(prompts.messages[3].text);
    EXPECT_EQ(told.rfind("Запись прервана: записано ", 0), 0u) << told;
    EXPECT_NE(told.find(" из 17 команд."), std::string::npos) << told;
    EXPECT_EQ(prompts.messages[3].type, static_cast<UINT>(MB_ICONWARNING | MB_OK));
}

// The session ends (log-off, shut-down) mid-write: the write stops as the user's stop does, with no
// question and no message, and the journal and history.csv record it.
TEST_F(OnRegister, TheEndOfTheSessionStopsTheWriteAndRecordsIt)
{
    TempFolder state{"сеанс"};
    const StateHome home(state.Path());
    prompts.answers = {IDYES};  // the Z-report
    const bool opened = WithModalDialog(
        L"Запись логотипа",
        [&](HWND write) {
            SendDlgItemMessageW(write, IDC_PORT_LIST, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                reinterpret_cast<LPARAM>(port.c_str()));
            Click(write, IDC_WRITE);
            for (const auto until = std::chrono::steady_clock::now() + 20s;
                 SendDlgItemMessageW(write, IDC_PROGRESS, PBM_GETPOS, 0, 0) < 2 && std::chrono::steady_clock::now() < until;) {
                MSG message;
                while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
                std::this_thread::sleep_for(5ms);
            }
            EXPECT_GE(SendDlgItemMessageW(write, IDC_PROGRESS, PBM_GETPOS, 0, 0), 2);
            SendMessageW(write, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
            SendMessageW(write, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
            if (IsWindowVisible(write)) {  // not ended: closed as the user would, so that the test goes on
                ADD_FAILURE() << "the dialog is still open";
                prompts.answers.push_back(IDYES);
                PostMessageW(write, WM_COMMAND, IDCANCEL, 0);
            }
        },
        [&] { Click(window, IDC_WRITE_TO_ECR); });
    ASSERT_TRUE(opened);
    ASSERT_EQ(prompts.messages.size(), 1u) << "only the Z-report question";

    const std::filesystem::path folder = state.Path() / "Velior" / "journal";
    std::ifstream history(folder / "history.csv", std::ios::binary);
    std::stringstream lines;
    lines << history.rdbuf();
    EXPECT_NE(lines.str().find("stopped"), std::string::npos) << lines.str();
    bool journalSaysStopped = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream journal(entry.path(), std::ios::binary);
        std::stringstream text;
        text << journal.rdbuf();
        journalSaysStopped = journalSaysStopped || text.str().find("итог: stopped") != std::string::npos;
    }
    EXPECT_TRUE(journalSaysStopped);
}

}  // namespace
