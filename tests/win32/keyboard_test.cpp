// The keyboard in the Win32 main window, through the dialog's own keyboard handling as the
// program's message loop passes keys: the tab order, the arrow keys in the radio groups, Enter and
// Escape, in the main window and in the write dialog. The focus needs the desktop's activation, which another window test running beside
// this one would take: these run alone (RUN_SERIAL).

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "picture/logo_area.h"
#include "res/resource_ids.h"
#include "platform/text_win32.h"
#include "win32/velior_dlg.h"
#include "win32_test_support.h"
#include "write/write_offer.h"

namespace {

using velior::win32::CVeliorDlg;
using namespace velior::test;

constexpr wchar_t kPicturePath[] = L"C:\\logo.bmp";

class VeliorDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        shelf.Put(kPicturePath, BandedPicture(300, 250));
        dialog = std::make_unique<CVeliorDlg>(velior::win32::WindowServices{&prompts, shelf.Decoder()});
        window = dialog->Create(nullptr);
        ASSERT_NE(window, nullptr) << "error " << GetLastError();
    }

    void LoadPicture()
    {
        prompts.paths.push_back(kPicturePath);
        Click(window, IDC_CHOOSE_PICTURE);
        ASSERT_TRUE(dialog->Preview().HasBlackAndWhite());
    }

    ScriptedPrompts prompts;
    PictureShelf shelf;
    std::unique_ptr<CVeliorDlg> dialog;
    HWND window = nullptr;
};

// Tab reaches every control in the order on screen, each radio group once, at its checked button;
// the arrow keys move within a group and check the button they reach.
TEST_F(VeliorDlgTest, TabGoesRoundInTheOrderOnScreenAndArrowsMoveWithinARadioGroup)
{
    const int order[] = {IDC_HEIGHT_SLIDER,  IDC_CENTRED,          IDC_NEGATIVE,         IDC_TURN,
                         IDC_WIDTH_SLIDER,   IDC_SIZE_BOX,         IDC_KEEP_PROPORTIONS, IDC_THRESHOLD_SLIDER,
                         IDC_HALFTONE_LIST,  IDC_AUTO_THRESHOLD,   IDC_BETWEEN_RECEIPTS, IDC_MODEL_A,
                         IDC_CHOOSE_PICTURE, IDC_WRITE_TO_ECR,     IDCANCEL,             IDC_HEIGHT_SLIDER};
    SetActiveWindow(window);
    EXPECT_EQ(GetFocus(), GetDlgItem(window, IDC_CHOOSE_PICTURE));
    FocusControl(window, IDCANCEL);
    for (const int id : order) EXPECT_EQ(GetDlgCtrlID(PressKey(window, VK_TAB)), id);

    struct Step {
        int from;
        UINT key;
        int to;
    };
    for (const Step& step : {Step{IDC_BETWEEN_RECEIPTS, VK_DOWN, IDC_AFTER_HEADER},
                             Step{IDC_AFTER_HEADER, VK_DOWN, IDC_AFTER_ADVERTISING},
                             Step{IDC_MODEL_A, VK_DOWN, IDC_MODEL_B}}) {
        SCOPED_TRACE(step.to);
        FocusControl(window, step.from);
        EXPECT_EQ(GetDlgCtrlID(PressKey(window, step.key)), step.to);
        EXPECT_TRUE(IsChecked(window, step.to));
    }
    EXPECT_FALSE(IsChecked(window, IDC_BETWEEN_RECEIPTS));
    EXPECT_FALSE(IsChecked(window, IDC_MODEL_A));
    FocusControl(window, IDC_AUTO_THRESHOLD);
    EXPECT_EQ(GetDlgCtrlID(PressKey(window, VK_TAB)), IDC_AFTER_ADVERTISING);
    EXPECT_EQ(GetDlgCtrlID(PressKey(window, VK_TAB)), IDC_MODEL_B);
}

// Enter presses a focused push button and does nothing on any other control (it used to close
// the window, and the picture with it); Escape still closes it.
TEST_F(VeliorDlgTest, EnterDoesNothingButOnAPushButtonAndEscapeCloses)
{
    LoadPicture();
    const velior::LogoArea shown = dialog->Preview().Area();
    for (const int id : {IDC_WIDTH_SLIDER, IDC_THRESHOLD_SLIDER, IDC_HALFTONE_LIST, IDC_SIZE_BOX, IDC_NEGATIVE,
                         IDC_BETWEEN_RECEIPTS, IDC_MODEL_A}) {
        SCOPED_TRACE(id);
        ASSERT_EQ(GetDlgCtrlID(FocusControl(window, id)), id);
        PressKey(window, VK_RETURN);
        ASSERT_TRUE(IsWindow(window));
        EXPECT_TRUE(prompts.messages.empty());
        EXPECT_EQ(dialog->Preview().Area(), shown);
    }
    prompts.answers.push_back(IDNO);
    FocusControl(window, IDC_WRITE_TO_ECR);
    PressKey(window, VK_RETURN);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(velior::Utf8FromWide(prompts.messages[0].text), velior::ZReportQuestion());
    ASSERT_TRUE(IsWindow(window));

    FocusControl(window, IDC_WIDTH_SLIDER);
    PressKey(window, VK_ESCAPE);
    EXPECT_FALSE(IsWindow(window));
}

// The write dialog: Tab goes round in the order on screen from "Записать", where it starts; Enter
// on a list does nothing (it used to close the dialog), Escape closes it.
TEST_F(VeliorDlgTest, WriteDialogTabOrderAndEnterOnAList)
{
    LoadPicture();
    prompts.answers.push_back(IDYES);
    std::vector<int> reached;
    bool openAfterEnter = true;
    bool closedByEscape = false;
    const bool opened = WithModalDialog(
        L"Запись логотипа",
        [&](HWND write) {
            reached.push_back(GetDlgCtrlID(FocusControl(write, IDC_WRITE)));
            for (int step = 0; step < 6; ++step) reached.push_back(GetDlgCtrlID(PressKey(write, VK_TAB)));
            for (const int id : {IDC_PORT_LIST, IDC_SPEED_LIST, IDC_ECR_NUMBER_LIST}) {
                FocusControl(write, id);
                PressKey(write, VK_RETURN);
                // A modal dialog that ends gives its owner back at once.
                openAfterEnter = openAfterEnter && IsWindow(write) && !IsWindowEnabled(window);
            }
            PressKey(write, VK_ESCAPE);
            closedByEscape = true;
        },
        [&] { Click(window, IDC_WRITE_TO_ECR); });
    ASSERT_TRUE(opened);
    EXPECT_EQ(reached, (std::vector<int>{IDC_WRITE, IDCANCEL, IDC_PORT_LIST, IDC_SPEED_LIST, IDC_ECR_NUMBER_LIST,
                                         IDC_FIND_ECR, IDC_WRITE}));
    EXPECT_TRUE(openAfterEnter);
    EXPECT_TRUE(closedByEscape);
    EXPECT_EQ(prompts.messages.size(), 1u) << "the Z-report question only";
}

}  // namespace
