// The Win32 main window driven in-process, as a user's clicks and drags reach it: messages to its
// controls, with the message boxes and the file dialog answered by the test.

#include "win32/velior_dlg.h"

#include <commctrl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "picture/command_list.h"
#include "picture/dither.h"
#include "picture/halftone_names.h"
#include "picture/hostile_pictures.h"
#include "picture/picture_filters.h"
#include "picture/picture_logo.h"
#include "picture/preview_fit.h"
#include "platform/text_win32.h"
#include "platform/utf8_path.h"
#include "res/resource_ids.h"
#include "res/strings.h"
#include "res/version.h"
#include "support/temp_folder.h"
#include "win32/velior_app.h"
#include "window/main_window_command_line.h"
#include "win32_test_support.h"

namespace {

using velior::win32::CVeliorApp;
using velior::win32::CVeliorDlg;
using velior::win32::Prompts;
using velior::win32::WindowServices;
using namespace velior::test;

// SetUp puts a picture on the shelf under this path and LoadPicture scripts the same path as the
// file dialog's answer, so the two must stay equal for the shelf's decoder to find it.
constexpr wchar_t kPicturePath[] = L"C:\\logo.bmp";
// Larger than the 192 by 200 area on both sides and of another shape, so a full-size logo needs a
// different reduction on each axis: 300 / 192 is 1.5625, 250 / 200 is 1.25. A mix-up of width and
// height therefore shows in the dots.
constexpr int kPictureWidth = 300;
constexpr int kPictureHeight = 250;

// A fresh dialog for each test, with scripted prompts in place of message boxes and a shelf in
// place of the disk. The tests send messages straight to the controls, then read the result back
// from the controls, from the dialog's preview and from what the prompts recorded.
class VeliorDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The common control classes have to be registered before the dialog is created: a dialog
        // template naming an unregistered class, such as the trackbar, makes creation fail.
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        shelf.Put(kPicturePath, BandedPicture(kPictureWidth, kPictureHeight));
        // The dialog is given the address of the prompts, so the fixture's object has to outlive
        // it, and a test may still add paths and answers after this point.
        dialog = std::make_unique<CVeliorDlg>(velior::win32::WindowServices{&prompts, shelf.Decoder()});
        window = dialog->Create(nullptr);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the
        // window without checking it again.
        ASSERT_NE(window, nullptr) << "error " << GetLastError();
    }

    // Loads the picture the way a user does, through the button and the file dialog. The ASSERT
    // leaves only this helper, not the test that called it; a failure is still recorded there.
    void LoadPicture()
    {
        // The answer is queued before the click, since the file dialog is asked for while the
        // click is still being handled.
        prompts.paths.push_back(kPicturePath);
        Click(window, IDC_CHOOSE_PICTURE);
        ASSERT_TRUE(dialog->Preview().HasBlackAndWhite());
    }

    // These read the trackbars themselves and not the preview, so a test can tell a control that
    // was not moved from a preview that was not told.
    int Position(int id) const { return static_cast<int>(SendDlgItemMessageW(window, id, TBM_GETPOS, 0, 0)); }
    int RangeMax(int id) const { return static_cast<int>(SendDlgItemMessageW(window, id, TBM_GETRANGEMAX, 0, 0)); }
    int RangeMin(int id) const { return static_cast<int>(SendDlgItemMessageW(window, id, TBM_GETRANGEMIN, 0, 0)); }
    std::wstring SizeText() const { return WindowText(GetDlgItem(window, IDC_SIZE_BOX)); }

    // Members are destroyed in reverse order, so the dialog goes first, while the prompts it
    // points to are still alive. Keep the dialog declared after them.
    ScriptedPrompts prompts;
    PictureShelf shelf;
    std::unique_ptr<CVeliorDlg> dialog;
    HWND window = nullptr;
};

TEST_F(VeliorDlgTest, StartsWithFullSizeThreshold127BetweenReceiptsAndQs480A)
{
    // The same starting state is read twice, first from the controls and then from the preview,
    // because the two hold it separately and could start out disagreeing.
    EXPECT_EQ(WindowText(window), L"Velior");
    EXPECT_EQ(SizeText(), L"192:200");
    EXPECT_EQ(std::make_tuple(RangeMin(IDC_WIDTH_SLIDER), RangeMax(IDC_WIDTH_SLIDER), Position(IDC_WIDTH_SLIDER)),
              std::make_tuple(0, 192, 192));
    EXPECT_EQ(std::make_tuple(RangeMin(IDC_HEIGHT_SLIDER), RangeMax(IDC_HEIGHT_SLIDER), Position(IDC_HEIGHT_SLIDER)),
              std::make_tuple(0, 200, 200));
    EXPECT_EQ(
        std::make_tuple(RangeMin(IDC_THRESHOLD_SLIDER), RangeMax(IDC_THRESHOLD_SLIDER), Position(IDC_THRESHOLD_SLIDER)),
        std::make_tuple(0, 255, 127));
    EXPECT_TRUE(IsChecked(window, IDC_BETWEEN_RECEIPTS));
    EXPECT_FALSE(IsChecked(window, IDC_AFTER_HEADER));
    EXPECT_FALSE(IsChecked(window, IDC_AFTER_ADVERTISING));
    EXPECT_TRUE(IsChecked(window, IDC_MODEL_A));
    EXPECT_FALSE(IsChecked(window, IDC_MODEL_B));
    EXPECT_NE(GetWindowLongW(GetDlgItem(window, IDC_SIZE_BOX), GWL_STYLE) & ES_READONLY, 0);
    EXPECT_EQ(WindowText(GetDlgItem(window, IDC_THRESHOLD_VALUE)), L"127");
    EXPECT_NE(GetWindowLongW(window, GWL_STYLE) & WS_MINIMIZEBOX, 0);

    // With no picture loaded, the preview already has the full size and the middle threshold that
    // the trackbars show.
    const auto& preview = dialog->Preview();
    EXPECT_FALSE(preview.HasPicture());
    EXPECT_EQ(std::make_tuple(preview.DisplayWidth(), preview.DisplayHeight(), preview.Threshold()),
              std::make_tuple(192, 200, 127));
    // WM_GETICON answers zero when no icon of that size has been set for the window, so a nonzero
    // answer means the window was given its own.
    EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);
}

TEST_F(VeliorDlgTest, SystemMenuEndsWithSeparatorSaveLogoLanguageAndAboutEntries)
{
    // FALSE asks for the window's own copy of the system menu, the one its added entries are in;
    // TRUE would discard that copy and restore the default.
    const HMENU menu = GetSystemMenu(window, FALSE);
    ASSERT_NE(menu, nullptr);
    const int count = GetMenuItemCount(menu);
    // GetMenuItemCount gives -1 on failure. This check stops that too, and keeps count - 4 from
    // going negative before the cast to UINT below.
    ASSERT_GE(count, 4);
    // Positions are counted from the end because the system's own entries come first and their
    // number is not the program's to fix. With 11 entries, the separator would be at 7, saving at
    // 8 and the about entry at 10.
    EXPECT_EQ(GetMenuState(menu, static_cast<UINT>(count - 4), MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    EXPECT_EQ(GetMenuItemID(menu, count - 3), static_cast<UINT>(IDM_SAVE_LOGO));
    wchar_t save[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(count - 3), save, 64, MF_BYPOSITION);
    EXPECT_EQ(velior::Utf8FromWide(save), "Сохранить логотип...");
    EXPECT_EQ(GetMenuItemID(menu, count - 1), static_cast<UINT>(IDM_ABOUTBOX));
    wchar_t text[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(count - 1), text, 64, MF_BYPOSITION);
    EXPECT_EQ(velior::Utf8FromWide(text), velior::strings::kAboutEntry);
}

TEST_F(VeliorDlgTest, CommonControlsAreVersion6FromTheManifest)
{
    // Wine reports 5.81 for both; the side-by-side folder tells version 6 apart.
    wchar_t path[MAX_PATH] = {};
    // GetModuleHandleW loads nothing; it finds the library already in the process, so the path is
    // that of the copy the fixture's window is using.
    GetModuleFileNameW(GetModuleHandleW(L"comctl32.dll"), path, MAX_PATH);
    EXPECT_THAT(velior::Utf8FromWide(path), ::testing::HasSubstr("6.0"))
        << "comctl32 from " << velior::Utf8FromWide(path);
}

TEST_F(VeliorDlgTest, EachTrackbarMoveReachesPreviewAndSizeBox)
{
    LoadPicture();
    // Built afresh with the same dimensions, for the expected areas to be drawn from without going
    // through the dialog.
    const velior::Raster picture = BandedPicture(kPictureWidth, kPictureHeight);
    struct Move {
        const char* name;
        int id;
        int position;
        const wchar_t* sizeText;
        int width, height, threshold;
    };
    // The rows are one running sequence, each starting from where the row before left the
    // controls. "height fully up" expects 100:0 because the width of 100 comes from the row above,
    // so rows cannot be reordered or dropped without changing the later expectations.
    const Move moves[] = {
        {"width fully left", IDC_WIDTH_SLIDER, 0, L"0:200", 0, 200, 127},
        {"width 100", IDC_WIDTH_SLIDER, 100, L"100:200", 100, 200, 127},
        {"height fully up", IDC_HEIGHT_SLIDER, 0, L"100:0", 100, 0, 127},
        {"height 57", IDC_HEIGHT_SLIDER, 57, L"100:57", 100, 57, 127},
        {"threshold leaves the size box", IDC_THRESHOLD_SLIDER, 200, L"100:57", 100, 57, 200},
        {"threshold 0 is all white", IDC_THRESHOLD_SLIDER, 0, L"100:57", 100, 57, 0},
        {"threshold 255", IDC_THRESHOLD_SLIDER, 255, L"100:57", 100, 57, 255},
        {"width back to full", IDC_WIDTH_SLIDER, 192, L"192:57", 192, 57, 255},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        DragTrackbar(window, move.id, move.position);
        EXPECT_EQ(SizeText(), move.sizeText);
        // Checked after size moves as well, so a width or height move that disturbed the threshold
        // text would fail here.
        EXPECT_EQ(WindowText(GetDlgItem(window, IDC_THRESHOLD_VALUE)), std::to_wstring(move.threshold));
        const auto& preview = dialog->Preview();
        EXPECT_EQ(std::make_tuple(preview.DisplayWidth(), preview.DisplayHeight(), preview.Threshold()),
                  std::make_tuple(move.width, move.height, move.threshold));
        // The whole area is compared with one drawn directly by the core at the row's numbers.
        // That covers the dots themselves, and also the rows where one side is 0 and there is
        // nothing of the picture to show.
        EXPECT_EQ(preview.Area(), velior::DrawLogoArea(picture, move.width, move.height, move.threshold));
    }
}

TEST_F(VeliorDlgTest, CheckBoxesStartUncheckedInTheirPlacesAndTabOrder)
{
    // What the template is expected to say about one check box: its text, its rectangle and its
    // neighbours in the tab order.
    struct Box {
        const char* name;
        int id;
        const char* text;
        RECT units;         // left, top, right, bottom in dialog units
        int after, before;  // before: 0 for the last tab stop of the window's own
    };
    const Box boxes[] = {
        {"keep proportions",
         IDC_KEEP_PROPORTIONS,
         "Сохранять пропорции",
         {154, 181, 226, 201},
         IDC_SIZE_BOX,
         IDC_THRESHOLD_SLIDER},
        {"centred", IDC_CENTRED, "По центру", {232, 8, 290, 20}, IDC_HEIGHT_SLIDER, IDC_NEGATIVE},
        {"negative", IDC_NEGATIVE, "Негатив", {232, 24, 290, 36}, IDC_CENTRED, IDC_TURN},
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.name);
        const HWND check = GetDlgItem(window, box.id);
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(velior::Utf8FromWide(WindowText(check)), box.text);
        EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        // MapDialogRect converts in place, from dialog units to pixels by the dialog's font, so it
        // works on a copy. Comparing pixels worked out this way keeps the test independent of the
        // font size and the screen's DPI.
        RECT expected = box.units;
        MapDialogRect(window, &expected);
        RECT placed;
        GetWindowRect(check, &placed);
        // GetWindowRect answers in screen coordinates. Passing the rectangle as two points turns
        // both corners into the window's client coordinates, which is what the mapped template
        // units are measured in.
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&placed), 2);
        EXPECT_EQ(std::make_tuple(placed.left, placed.top, placed.right, placed.bottom),
                  std::make_tuple(expected.left, expected.top, expected.right, expected.bottom));
        // FALSE asks for the next stop, so this checks that tabbing forward from the earlier
        // control lands on the box.
        EXPECT_EQ(GetNextDlgTabItem(window, GetDlgItem(window, box.after), FALSE), check);
        if (box.before != 0) {
            EXPECT_EQ(GetNextDlgTabItem(window, check, FALSE), GetDlgItem(window, box.before));
        }
    }
    // The preview has to agree with the unchecked boxes, and the halftone list's method starts as
    // none.
    EXPECT_FALSE(dialog->Preview().KeepsProportions());
    EXPECT_EQ(dialog->Preview().HalftoneMethod(), velior::Halftone::NONE);
    EXPECT_FALSE(dialog->Preview().Centred());
    EXPECT_FALSE(dialog->Preview().Negative());
}

// Each control of the logo's tools, used in turn on top of the ones before, reaches the preview: its
// dots are those of the core's preview given the same choices. "Авто" moves the threshold trackbar
// to the level; a turn with proportions kept swaps the size trackbars.
TEST_F(VeliorDlgTest, LogoToolsReachThePreview)
{
    LoadPicture();
    const HWND list = GetDlgItem(window, IDC_HALFTONE_LIST);
    // The list is filled in the order of the core's table: the steps below select by index and
    // expect the method at that index, so the counts have to match first.
    ASSERT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(velior::kHalftoneNames.size()));
    EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 0);
    // A second preview with no window around it. It gets the same choices by direct calls, and the
    // dialog's preview must keep producing the same dots.
    velior::LogoPreview expected;
    expected.LoadPicture(BandedPicture(kPictureWidth, kPictureHeight));
    // 101 leaves 91 spare columns out of 192, an odd number that centring cannot split evenly, so
    // both previews have to give the extra column to the same side.
    DragTrackbar(window, IDC_WIDTH_SLIDER, 101);
    expected.SetLogoWidth(101);
    // One tool used two ways: act works the control in the window, expect makes the matching call
    // on the expected preview.
    struct Step {
        const char* name;
        std::function<void()> act;
        std::function<void()> expect;
    };
    std::vector<Step> steps;
    // The index is captured by value because it changes as the loop goes on. The name refers to an
    // element of the core's table, which is still there when the steps run after the loop.
    for (std::size_t i = 0; i < velior::kHalftoneNames.size(); ++i) {
        const velior::HalftoneName& name = velior::kHalftoneNames[i];
        steps.push_back({name.option.data(),
                         [this, i] { SelectListItem(window, IDC_HALFTONE_LIST, static_cast<int>(i)); },
                         [&expected, &name] { expected.SetHalftone(name.method); }});
    }
    // The steps after the halftones run with the last method of the list still selected, so
    // centring, the negative, the automatic level and the turns are checked on top of it.
    steps.push_back({"По центру", [&] { Click(window, IDC_CENTRED); }, [&] { expected.SetCentred(true); }});
    steps.push_back({"Негатив", [&] { Click(window, IDC_NEGATIVE); }, [&] { expected.SetNegative(true); }});
    steps.push_back({"Авто", [&] { Click(window, IDC_AUTO_THRESHOLD); }, [&] { expected.SetAutoThreshold(); }});
    steps.push_back({"Повернуть", [&] { Click(window, IDC_TURN); }, [&] { expected.TurnClockwise(); }});
    // The earlier turn was made with proportions not kept. This one ticks the box first, so both
    // kinds of turn are covered, and the picture has by then been turned twice.
    steps.push_back({"Сохранять пропорции, then Повернуть",
                     [&] {
                         Click(window, IDC_KEEP_PROPORTIONS);
                         Click(window, IDC_TURN);
                     },
                     [&] {
                         expected.SetKeepProportions(true);
                         expected.TurnClockwise();
                     }});
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        step.expect();
        const auto& preview = dialog->Preview();
        EXPECT_EQ(preview.Area(), expected.Area());
        // After each step the trackbars and the size text must have followed the preview,
        // including for steps that changed the numbers without touching a trackbar, such as the
        // automatic level or a turn.
        EXPECT_EQ(Position(IDC_THRESHOLD_SLIDER), expected.Threshold());
        EXPECT_EQ(SizeText(),
                  std::to_wstring(expected.DisplayWidth()) + L":" + std::to_wstring(expected.DisplayHeight()));
        EXPECT_EQ(std::to_wstring(Position(IDC_WIDTH_SLIDER)) + L":" + std::to_wstring(Position(IDC_HEIGHT_SLIDER)),
                  SizeText());
    }
    // Had the level come out equal to the default, the threshold comparison would have passed even
    // with a trackbar that never moved.
    EXPECT_NE(expected.Threshold(), velior::kDefaultThreshold);  // "Авто" did move the trackbar
}

// "Сохранить логотип..." in the system menu writes the logo area as the PNG or BMP chosen; the file
// loads back to the same dots at full size and any threshold from 1 to 255.
TEST_F(VeliorDlgTest, SavedLogoLoadsBackToTheSameDots)
{
    LoadPicture();
    // A halftone, a negative and a narrowed width together give an area that the saved file has to
    // hold as final dots: loading it back applies none of these choices again.
    SelectListItem(window, IDC_HALFTONE_LIST, 2);
    Click(window, IDC_NEGATIVE);
    DragTrackbar(window, IDC_WIDTH_SLIDER, 150);
    const TempFolder folder("логотип");
    for (const char* name : {"logo.png", "logo.bmp"}) {
        SCOPED_TRACE(name);
        const std::string path = folder.Utf8(name);
        prompts.paths.push_back(velior::WideFromUtf8(path));
        // Sent, not posted, so the file has been written by the time this returns and can be read
        // straight away.
        SendMessageW(window, WM_SYSCOMMAND, IDM_SAVE_LOGO, 0);
        EXPECT_EQ(prompts.filters.back(), L"PNG (*.png)|*.png|BMP (*.bmp)|*.bmp||");  // the open filter's form
        // A saved logo holds only black and white, so any threshold that parts the two gives the
        // same dots. The lowest, a middle and the highest are tried; 0 is left out because it
        // makes everything white.
        for (int threshold : {1, 128, 255}) {
            // Loaded at 192 by 200, the size of the whole area and not the 150 columns of the
            // logo, because the margin is part of what was saved.
            const velior::PictureLogo logo = velior::MakePictureLogo(path, {192, 200, threshold});
            ASSERT_EQ(logo.result, velior::PICTURE_DECODED);
            for (int y = 0; y < velior::kLogoAreaHeight; ++y) {
                // Compared row by row so that a failure names the row and the threshold; the
                // ASSERT stops at the first one that differs.
                ASSERT_TRUE(std::ranges::equal(logo.area.Row(y), dialog->Preview().Area().Row(y)))
                    << "row " << y << " at threshold " << threshold;
            }
        }
    }
    // Neither save had anything to report: a message box here would mean a failure or a question.
    EXPECT_TRUE(prompts.messages.empty());
}

// Each dot a whole square of pixels at the largest scale the control takes, the area centred on
// the grey that bounds it; at the template's size and at twice the area (a 192 DPI screen).
TEST_F(VeliorDlgTest, PreviewPaintsTheLogoAreaAtAWholeScaleOnGrey)
{
    LoadPicture();
    DragTrackbar(window, IDC_WIDTH_SLIDER, 150);
    DragTrackbar(window, IDC_HEIGHT_SLIDER, 120);
    const HWND control = GetDlgItem(window, IDC_LOGO_VIEW);
    RECT client;
    GetClientRect(control, &client);
    // The control must hold the area at least once over, or there would be no whole scale to paint
    // it at.
    ASSERT_GE(client.right, velior::kLogoAreaWidth);
    ASSERT_GE(client.bottom, velior::kLogoAreaHeight);
    const int templateScale = velior::FitPreview(client.right, client.bottom).scale;
    // The spare 31 pixels are too few for a third copy of the area and, being odd, cannot be
    // shared equally between the two margins. The client height becomes 2 * 200 + 31 = 431.
    const int growBy = 2 * velior::kLogoAreaHeight + 31 - client.bottom;

    for (const int scale : {templateScale, 2}) {
        SCOPED_TRACE(scale);
        if (scale == 2) {
            RECT outer;
            GetWindowRect(control, &outer);
            // SetWindowPos takes the outer size, so the growth wanted for the client area is added
            // to the outer one and the borders stay as they are. The client width becomes 2 * 192
            // + 31 = 415.
            SetWindowPos(control, nullptr, 0, 0, outer.right - outer.left + 2 * velior::kLogoAreaWidth + 31 - client.right,
                         outer.bottom - outer.top + growBy, SWP_NOMOVE | SWP_NOZORDER);
            GetClientRect(control, &client);
        }
        // Scale and offsets come from the same function for any client size, and the pixels below
        // are then checked against them.
        const velior::PreviewFit fit = velior::FitPreview(client.right, client.bottom);
        ASSERT_EQ(fit.scale, scale);

        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = client.right;
        // A negative height makes the bitmap top-down, so pixel (x, y) is at y * width + x. With a
        // positive one the rows would be stored bottom first and the comparison would read them
        // upside down.
        info.bmiHeader.biHeight = -client.bottom;
        info.bmiHeader.biPlanes = 1;
        // At 32 bits a pixel the rows need no padding, which is what lets the bits be read as one
        // plain array of integers.
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        const HDC dc = CreateCompatibleDC(nullptr);
        const HBITMAP canvas = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(canvas, nullptr);
        const HGDIOBJ old = SelectObject(dc, canvas);
        // Red is none of the three colours expected below, so a pixel the control leaves untouched
        // counts as wrong and is not taken for a painted one.
        std::fill_n(static_cast<std::uint32_t*>(bits), client.right * client.bottom, 0x00FF0000u);  // red: not painted
        // The control paints into the test's bitmap, so the result does not depend on the window
        // being visible or on what covers it.
        SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        // GDI may batch its drawing calls; the bits of a DIB section can be read directly only
        // after the batch has been flushed.
        GdiFlush();

        const auto& area = dialog->Preview().Area();
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        int wrong = 0;
        for (int y = 0; y < client.bottom; ++y) {
            for (int x = 0; x < client.right; ++x) {
                const int dx = x - fit.x;
                const int dy = y - fit.y;
                // Negative offsets are ruled out before any division: -1 / 2 is 0 in C++, so a
                // pixel just left of the area would otherwise be looked up as dot 0.
                const bool inArea = dx >= 0 && dy >= 0 && dx < velior::kLogoAreaWidth * scale &&
                                    dy < velior::kLogoAreaHeight * scale;
                // Integer division maps a square of pixels to one dot. At scale 2, with the area
                // starting at x = 15, pixels 17 and 18 have offsets 2 and 3, and both belong to
                // dot 1.
                const bool black = inArea && area.IsBlack(dx / scale, dy / scale);
                const std::uint32_t expected = !inArea ? 0xD0D0D0u : black ? 0x000000u : 0xFFFFFFu;
                // The top byte of a 32-bit BI_RGB pixel carries no colour, so it is masked off.
                // Each wrong pixel is counted, but only the first five are printed, to keep a
                // wholly wrong picture from flooding the log.
                if ((pixels[y * client.right + x] & 0xFFFFFFu) != expected && ++wrong <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << pixels[y * client.right + x];
            }
        }
        EXPECT_EQ(wrong, 0);
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back first. The pixel pointer belongs to the bitmap and is not to be used after
        // this.
        SelectObject(dc, old);
        DeleteObject(canvas);
        DeleteDC(dc);
    }
}

// The main window in the middle of its screen's work area; the dialogs it opens on it.
TEST_F(VeliorDlgTest, TheWindowOpensCentredOnItsScreenAndItsDialogsOnIt)
{
    // The centre in screen coordinates, halved in integers. A window with an odd width or height
    // cannot sit exactly in the middle, hence the tolerance of one pixel in the checks.
    const auto middle = [](HWND of) {
        RECT rect;
        GetWindowRect(of, &rect);
        return std::make_pair((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    };
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor));
    const RECT& work = monitor.rcWork;
    const auto [x, y] = middle(window);
    EXPECT_NEAR(x, (work.left + work.right) / 2, 1);
    EXPECT_NEAR(y, (work.top + work.bottom) / 2, 1);

    std::pair<LONG, LONG> about{};
    // The message that opens the box does not return until the box is closed, so the callback has
    // to close it with IDOK after measuring it. The centre is kept in a variable and checked once
    // the box is gone.
    ASSERT_TRUE(WithModalDialog(
        L"About Velior",
        [&](HWND box) {
            about = middle(box);
            SendMessageW(box, WM_COMMAND, IDOK, 0);
        },
        [&] { SendMessageW(window, WM_SYSCOMMAND, IDM_ABOUTBOX, 0); }));
    EXPECT_NEAR(about.first, x, 1);
    EXPECT_NEAR(about.second, y, 1);
}

TEST_F(VeliorDlgTest, ModelButtonsLeavePlacementAloneAndTheOtherWayRound)
{
    // The model and placement buttons are separate radio groups: a choice in one clears only its
    // own neighbours. Each group is clicked once while the other's selection is watched.
    Click(window, IDC_MODEL_B);
    EXPECT_TRUE(IsChecked(window, IDC_MODEL_B));
    EXPECT_FALSE(IsChecked(window, IDC_MODEL_A));
    EXPECT_TRUE(IsChecked(window, IDC_BETWEEN_RECEIPTS));

    Click(window, IDC_AFTER_ADVERTISING);
    EXPECT_TRUE(IsChecked(window, IDC_AFTER_ADVERTISING));
    EXPECT_FALSE(IsChecked(window, IDC_BETWEEN_RECEIPTS));
    EXPECT_TRUE(IsChecked(window, IDC_MODEL_B));
}

// The core's picture types as the system's dialog takes them, every file written "*.*".
TEST_F(VeliorDlgTest, ChoosingOffersThePictureTypesAndCancellingKeepsThePicture)
{
    LoadPicture();
    // Each opening of the file dialog records its filter string; only LoadPicture has opened it so
    // far.
    ASSERT_EQ(prompts.filters.size(), 1u);
    // This system's list (the decoders WIC has here), each entry as label|patterns.
    std::wstring expected;
    // Each entry ends in a bar and one more closes the list, which gives the double bar at the
    // end: "label|*.bmp|" and then "|". The core writes every file as "*", which is replaced by
    // "*.*" here.
    for (const velior::PictureFilter& filter : velior::PictureFilters())
        expected += velior::WideFromUtf8(filter.label) + L"|" +
                    velior::WideFromUtf8(filter.patterns == "*" ? "*.*" : filter.patterns) + L"|";
    EXPECT_EQ(prompts.filters[0], expected + L"|");
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // string begins with the text.
    EXPECT_EQ(prompts.filters[0].rfind(L"Все рисунки (*.bmp;", 0), 0u);
    EXPECT_NE(prompts.filters[0].find(L"|Все файлы(*.*)|*.*||"), std::wstring::npos);

    Click(window, IDC_CHOOSE_PICTURE);  // cancelled: no path scripted
    EXPECT_TRUE(dialog->Preview().HasBlackAndWhite());

    // A copy taken before the refused choice. A reference to the preview's area would compare it
    // with itself afterwards and could not fail.
    const velior::LogoArea shown = dialog->Preview().Area();
    // This path was never put on the shelf, and the refusal expected for it is the one for a file
    // that is not a picture.
    prompts.paths.push_back(L"C:\\not-a-picture.txt");
    Click(window, IDC_CHOOSE_PICTURE);
    EXPECT_EQ(dialog->Preview().Area(), shown) << "the loaded picture stays";
    // Named with the reason, in velior-cli's words.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(velior::Utf8FromWide(prompts.messages[0].text),
              velior::DescribeDecodeResult({velior::PICTURE_NOT_PICTURE, {}}, "C:\\not-a-picture.txt"));
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_ICONWARNING | MB_OK));
}

// The program's own decoder behind the window: a BMP file with a Cyrillic name, chosen in the file
// dialog, reaches the preview dot for dot; a file that is not there is named and leaves it shown,
// and one too large is named with its size.
TEST(VeliorDlgDecodingTest, ChosenFileIsDecodedBySystemAndAMissingOneLeavesItShown)
{
    // The fixture is not used here because it plugs in the shelf's decoder, so this test does the
    // control registration and the creation itself.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    const TempFolder folder("окно");
    // Smaller than the area on both sides, unlike the fixture's picture, so it has to be enlarged
    // to fill 192 by 200.
    const velior::Raster picture = BandedPicture(120, 90);
    WriteBmp(folder.PathOf("логотип.bmp"), picture);
    ScriptedPrompts prompts;
    // Declared after the prompts so that it is destroyed before them.
    CVeliorDlg dialog({&prompts, velior::DecodePicture});
    const HWND window = dialog.Create(nullptr);
    ASSERT_NE(window, nullptr);

    prompts.paths.push_back(velior::WideFromUtf8(folder.Utf8("логотип.bmp")));
    Click(window, IDC_CHOOSE_PICTURE);
    EXPECT_TRUE(prompts.messages.empty());
    ASSERT_TRUE(dialog.Preview().HasBlackAndWhite());
    EXPECT_EQ(dialog.Preview().Area(), velior::DrawLogoArea(picture, 192, 200, velior::kDefaultThreshold));

    const std::string missing = folder.Utf8("нет такого.bmp");
    prompts.paths.push_back(velior::WideFromUtf8(missing));
    Click(window, IDC_CHOOSE_PICTURE);
    // The area from the earlier choice is still expected: a failed decode must not clear or
    // replace the picture shown.
    EXPECT_EQ(dialog.Preview().Area(), velior::DrawLogoArea(picture, 192, 200, velior::kDefaultThreshold));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(velior::Utf8FromWide(prompts.messages[0].text), velior::DescribeDecodeResult({velior::PICTURE_MISSING, {}}, missing));

    // A picture too large is named with its size, in velior-cli's words, and so is one whose
    // decoding would take too much memory, with its figures.
    const std::string tooLarge = VELIOR_TEST_DATA "/pictures/claims-20000x20000.png";
    prompts.paths.push_back(velior::WideFromUtf8(tooLarge));
    Click(window, IDC_CHOOSE_PICTURE);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(velior::Utf8FromWide(prompts.messages[1].text),
              "изображение «" + tooLarge +
                  "» слишком велико: 20000 x 20000 точек, это 400,0 Мп, а можно не больше 150 Мп");
    const std::string large = folder.Utf8("coefficients.jpg");
    {
        // 12000 * 12000 is 144 million points, under the limit of 150 million, so this file gets
        // past the size check and is refused for the memory its decoding would need.
        const std::string bytes = velior::test::hostile::JpegWhole(12000, 12000, true);
        // Binary mode keeps line-end translation from altering the JPEG bytes. The stream is a
        // temporary, closed at the end of the statement, so the file is complete before the dialog
        // reads it.
        std::ofstream(folder.PathOf("coefficients.jpg"), std::ios::binary).write(bytes.data(),
                                                                                 static_cast<std::streamsize>(bytes.size()));
    }
    prompts.paths.push_back(velior::WideFromUtf8(large));
    Click(window, IDC_CHOOSE_PICTURE);
    ASSERT_EQ(prompts.messages.size(), 3u);
    EXPECT_THAT(velior::Utf8FromWide(prompts.messages[2].text),
                ::testing::HasSubstr("12000 x 12000 точек, для чтения нужно 1648 МБ памяти"));
    // Three refusals in a row, for a missing file, too many points and too much memory, have left
    // the first picture as it was.
    EXPECT_EQ(dialog.Preview().Area(), velior::DrawLogoArea(picture, 192, 200, velior::kDefaultThreshold));
}

// The picture of the command line is open as the window comes up; one that does not decode is
// named in the warning box a chosen one gets, only once the window shows, and leaves no picture.
TEST(VeliorDlgStartPictureTest, TheCommandLinesPictureIsOpenAndARefusedOneNamedOnceTheWindowIsUp)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    PictureShelf shelf;
    shelf.Put(kPicturePath, BandedPicture(kPictureWidth, kPictureHeight));
    struct Case {
        const char* name;
        std::string path;
        bool decodes;
    };
    // The second path is not on the shelf, so its decoding is refused. Each case gets its own
    // prompts and dialog, so messages do not carry over from one to the next.
    for (const Case& c : {Case{"a picture", velior::Utf8FromWide(kPicturePath), true},
                          Case{"not a picture", "C:\\заметки.txt", false}}) {
        SCOPED_TRACE(c.name);
        ScriptedPrompts prompts;
        bool shownOverVisibleWindow = false;
        // Visibility is noted at the moment the box is shown; by the time the test looks at the
        // recorded message, that moment has passed.
        prompts.afterMessage = [&](HWND owner, const ScriptedPrompts::Message&) {
            shownOverVisibleWindow = IsWindowVisible(owner) != FALSE;
        };
        CVeliorDlg dialog({&prompts, shelf.Decoder()});
        // The path is handed over before the window is created, because the picture has to be
        // decoded by the time Create returns.
        dialog.OpenOnStart(c.path);
        const HWND window = dialog.Create(nullptr);
        ASSERT_NE(window, nullptr);
        // The refusal waits for the message loop: a box shown from within Create would come up
        // before the window it belongs to.
        EXPECT_TRUE(prompts.messages.empty()) << "asked before the window's loop ran";
        EXPECT_EQ(dialog.Preview().HasBlackAndWhite(), c.decodes);

        MSG message;
        // Stands in for the program's loop, but ends as soon as the queue is empty, so the test
        // does not hang. IsDialogMessageW dispatches what it handles, so only the rest is
        // dispatched here; doing both would deliver a message twice.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessageW(window, &message)) DispatchMessageW(&message);
        }
        if (c.decodes) {
            EXPECT_TRUE(prompts.messages.empty());
            EXPECT_EQ(dialog.Preview().Area(),
                      velior::DrawLogoArea(BandedPicture(kPictureWidth, kPictureHeight), 192, 200,
                                           velior::kDefaultThreshold));
            continue;
        }
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(velior::Utf8FromWide(prompts.messages[0].text),
                  velior::DescribeDecodeResult({velior::PICTURE_NOT_PICTURE, {}}, c.path));
        EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_ICONWARNING | MB_OK));
        EXPECT_TRUE(shownOverVisibleWindow);
        // With nothing decoded, the preview must equal a newly made area of full size.
        EXPECT_EQ(dialog.Preview().Area(), velior::LogoArea(192, 200));
    }
}

// "Повернуть" shows the model's angle under the button, and a new picture the model's "0°".
TEST_F(VeliorDlgTest, TurnShowsItsAngleUnderTheButton)
{
    const HWND angle = GetDlgItem(window, IDC_TURN_ANGLE);
    ASSERT_NE(angle, nullptr);
    // The label has its starting text before there is any picture to turn.
    EXPECT_EQ(WindowText(angle), L"0°");
    LoadPicture();
    Click(window, IDC_TURN);
    EXPECT_EQ(WindowText(angle), L"90°");
    // Of another size than the first picture, so the final comparison cannot pass on the old one.
    // The turn must be undone both in the preview's count and in the label.
    shelf.Put(L"C:\\next.bmp", BandedPicture(120, 90));
    prompts.paths.push_back(L"C:\\next.bmp");
    Click(window, IDC_CHOOSE_PICTURE);
    EXPECT_EQ(dialog->Preview().QuarterTurns(), 0);
    EXPECT_EQ(WindowText(angle), L"0°");
    EXPECT_EQ(dialog->Preview().Area(),
              velior::DrawLogoArea(BandedPicture(120, 90), 192, 200, velior::kDefaultThreshold));
}

// velior.exe's command line, which has no console to print on: --help, --version and a line it
// cannot take are answered in a message box, and no window opens.
TEST(VeliorAppTest, HelpVersionAndARefusedCommandLineAreAnsweredInAMessageBox)
{
    // Both refusals end in the same hint on a line of its own, so it is put together once and
    // appended to each expected text.
    const std::string refusedHint = std::string("\n") + velior::kWindowHelpHint;
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string text;
        UINT type;
    };
    // Exit code 0 goes with an answered request and the information icon, 2 with a refused line
    // and the warning icon. The second case shows that --version is answered even when a picture
    // is named before it.
    const Case cases[] = {
        {{"--help"}, 0, velior::WindowHelpText(), MB_ICONINFORMATION | MB_OK},
        {{"logo.png", "--version"}, 0, velior::kVersionLine, MB_ICONINFORMATION | MB_OK},
        {{"a.png", "b.png"},
         2,
         "velior: лишний аргумент «b.png»: окно открывает одно изображение" + refusedHint,
         MB_ICONWARNING | MB_OK},
        {{"--bogus"}, 2, "velior: неизвестный параметр --bogus" + refusedHint, MB_ICONWARNING | MB_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        ScriptedPrompts prompts;
        WindowServices services;
        services.prompts = &prompts;
        // The arguments are passed in, so the test executable's own command line plays no part.
        CVeliorApp app(services, c.arguments);
        EXPECT_EQ(app.InitInstance(), c.exitCode);
        // Exactly one box: a refused line must not be followed by a second message.
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(velior::Utf8FromWide(prompts.messages[0].text), c.text);
        EXPECT_EQ(prompts.messages[0].type, c.type);
    }
}

// The program's message boxes are captioned "Velior", whatever the executable is called (this
// test's is velior_dlg_win32_test.exe).
TEST_F(VeliorDlgTest, MessageBoxesAreCaptionedVelior)
{
    // Stays false if the callback never runs, so the check at the end covers that as well as the
    // caption.
    bool shown = false;
    ASSERT_TRUE(WithModalDialog(
        L"Velior",
        [&](HWND box) {
            shown = WindowText(box) == L"Velior";
            SendMessageW(box, WM_COMMAND, IDOK, 0);
        },
        [&] { Prompts::Standard().ShowMessage(window, L"Проверка", MB_ICONINFORMATION | MB_OK); }));
    // The real prompts are used in this test, not the scripted ones, since it is the system's own
    // box whose caption matters. The box is found by that caption and closed with IDOK.
    EXPECT_TRUE(shown);
}

TEST_F(VeliorDlgTest, WriteWithoutPictureWarnsByStringAndAsksNothingMore)
{
    Click(window, IDC_WRITE_TO_ECR);
    // One message in all: without a picture the question about the Z report is not reached.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(velior::Utf8FromWide(prompts.messages[0].text), velior::strings::kNoPicture);
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_ICONWARNING | MB_OK));
}

TEST_F(VeliorDlgTest, WriteAsksForTheZReportAndNoEndsIt)
{
    LoadPicture();
    prompts.answers.push_back(IDNO);
    Click(window, IDC_WRITE_TO_ECR);
    // After IDNO the click returns with nothing more asked; had the write dialog opened, the click
    // would have been held up by it.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(velior::Utf8FromWide(prompts.messages[0].text), velior::ZReportQuestion());
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_ICONQUESTION | MB_YESNO));
}

// The lists are the core's (line_settings.h), each on its initial entry.
TEST_F(VeliorDlgTest, YesOpensTheWriteDialogWithItsLists)
{
    LoadPicture();
    // A height other than the full 200, so that the progress range checked below has to come from
    // the logo in hand.
    DragTrackbar(window, IDC_HEIGHT_SLIDER, 57);
    prompts.answers.push_back(IDYES);
    struct List {
        int id;
        LRESULT count, selected;
        std::wstring first, selectedText;
    };
    std::vector<List> lists;
    // The expected entries are taken from the core's tables, so changing a list there needs no
    // change here. Each initial value is an index into its own texts.
    for (const auto& [id, choices] :
         {std::pair{IDC_PORT_LIST, &velior::PortChoices()}, std::pair{IDC_SPEED_LIST, &velior::SpeedChoices()},
          std::pair{IDC_ECR_NUMBER_LIST, &velior::EcrNumberChoices()}}) {
        lists.push_back({id, static_cast<LRESULT>(choices->texts.size()), static_cast<LRESULT>(choices->initial),
                         velior::WideFromUtf8(choices->texts.front()),
                         velior::WideFromUtf8(choices->texts[choices->initial])});
    }
    // The callback only collects. The controls are gone once the dialog closes, and a fatal
    // assertion inside the lambda would leave just the lambda, before the dialog was closed.
    std::vector<List> seen;
    LRESULT progressTop = 0;
    bool writeEnabled = false;
    HWND focus = nullptr;
    const bool opened = WithModalDialog(
        L"Запись логотипа",
        [&](HWND write) {
            for (const List& list : lists) {
                const HWND box = GetDlgItem(write, list.id);
                // CB_GETLBTEXT is given no buffer size, so each text has to fit in 15 characters
                // and the terminator. Enlarge the buffers before adding longer entries to the
                // lists.
                wchar_t first[16] = {}, chosen[16] = {};
                const LRESULT selected = SendMessageW(box, CB_GETCURSEL, 0, 0);
                SendMessageW(box, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
                SendMessageW(box, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(chosen));
                seen.push_back({list.id, SendMessageW(box, CB_GETCOUNT, 0, 0), selected, first, chosen});
            }
            // With FALSE the message answers the upper end of the range; TRUE would give the lower
            // one.
            progressTop = SendDlgItemMessageW(write, IDC_PROGRESS, PBM_GETRANGE, FALSE, 0);
            writeEnabled = IsWindowEnabled(GetDlgItem(write, IDC_WRITE));
            // A test program running beside this one may take the desktop's activation, and an
            // inactive dialog has no focus at all; activated again, it gives the focus back to the
            // control it had chosen.
            if (GetFocus() == nullptr) SetActiveWindow(write);
            focus = GetFocus() == GetDlgItem(write, IDC_WRITE) ? GetFocus() : nullptr;
            // The dialog is modal and holds up the click that opened it, so the callback must
            // always close it or the test would not go on.
            SendMessageW(write, WM_COMMAND, IDCANCEL, 0);
        },
        [&] { Click(window, IDC_WRITE_TO_ECR); });
    ASSERT_TRUE(opened);
    // The sizes have to be equal before the loop indexes both lists with the same n.
    ASSERT_EQ(seen.size(), lists.size());
    for (std::size_t n = 0; n < lists.size(); ++n) {
        SCOPED_TRACE(lists[n].id);
        EXPECT_EQ(std::tie(seen[n].count, seen[n].selected, seen[n].first, seen[n].selectedText),
                  std::tie(lists[n].count, lists[n].selected, lists[n].first, lists[n].selectedText));
    }
    EXPECT_EQ(progressTop, 58) << "the header and 57 rows";
    EXPECT_TRUE(writeEnabled);
    EXPECT_NE(focus, nullptr) << "the write button has the focus";
}

TEST_F(VeliorDlgTest, APortThatCannotBeOpenedIsNamedWithItsReasonAndTheButtonStaysEnabled)
{
    LoadPicture();
    prompts.answers.push_back(IDYES);
    bool enabledAfter = false;
    const bool opened = WithModalDialog(
        L"Запись логотипа",
        [&](HWND write) {
            // No port of the test runs has this number: the harness maps the first few.
            SendDlgItemMessageW(write, IDC_PORT_LIST, CB_SETCURSEL, 76, 0);
            Click(write, IDC_WRITE);
            enabledAfter = IsWindowEnabled(GetDlgItem(write, IDC_WRITE));
            SendMessageW(write, WM_COMMAND, IDCANCEL, 0);
        },
        [&] { Click(window, IDC_WRITE_TO_ECR); });
    ASSERT_TRUE(opened);
    // The first message is the Z report question answered with IDYES, the second the failure to
    // open the port.
    ASSERT_EQ(prompts.messages.size(), 2u);
    // The reason, then the journal of the write that did not begin, a file that exists.
    const std::string told = velior::Utf8FromWide(prompts.messages[1].text);
    const std::string reason = "Не удалось открыть порт COM77: устройство не найдено.\nЖурнал обмена: ";
    // The message must begin with the reason. Being an ASSERT, it also guarantees that the text is
    // long enough for substr, which takes everything after the reason as the journal's path.
    ASSERT_EQ(told.rfind(reason, 0), 0u) << told;
    EXPECT_TRUE(std::filesystem::is_regular_file(velior::PathFromUtf8(told.substr(reason.size())))) << told;
    EXPECT_EQ(prompts.messages[1].type, static_cast<UINT>(MB_ICONERROR | MB_OK));
    EXPECT_TRUE(enabledAfter);
}

TEST_F(VeliorDlgTest, SystemCommand16OpensTheAboutBoxEachTimeAfresh)
{
    // Opened twice, because a box that kept state from its first closing could fail only on the
    // second opening.
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        std::wstring name;
        bool hasIcon = false;
        const bool opened = WithModalDialog(
            L"About Velior",
            [&](HWND about) {
                HWND text = nullptr;
                // Each search starts after the child found before, so the loop visits the static
                // controls in turn and ends when none is left. The one whose text begins with the
                // program's name holds the version line.
                while ((text = FindWindowExW(about, text, L"Static", nullptr)) != nullptr)
                    if (WindowText(text).starts_with(L"Velior")) name = WindowText(text);
                hasIcon = SendMessageW(about, WM_GETICON, ICON_BIG, 0) != 0;
                SendMessageW(about, WM_COMMAND, IDOK, 0);
            },
            [&] { SendMessageW(window, WM_SYSCOMMAND, IDM_ABOUTBOX, 0); });
        EXPECT_TRUE(opened);
        EXPECT_EQ(velior::Utf8FromWide(name), std::string("Velior, Version ") + velior::kShortVersion);
        EXPECT_TRUE(hasIcon);
    }
    // The about box came and went through the system menu without disturbing the size shown in the
    // main window.
    EXPECT_EQ(SizeText(), L"192:200");
}

TEST(ResourcesTest, StringTableHoldsTheProgramsTexts)
{
    // Reads an entry of the executable's string table as UTF-8. The table and the constants in
    // res/strings.h hold the same texts separately, and these checks keep them from drifting
    // apart.
    const auto text = [](UINT id) { return velior::Utf8FromWide(Prompts::LoadText(id)); };
    EXPECT_EQ(text(IDS_ABOUTBOX), velior::strings::kAboutEntry);
    EXPECT_EQ(text(IDS_WRITE_SUCCEEDED), velior::strings::kWriteSucceeded);
    EXPECT_EQ(text(IDS_NO_PICTURE), velior::strings::kNoPicture);
    EXPECT_EQ(text(IDS_WRITE_TIMED_OUT), velior::strings::kWriteTimedOut);
    EXPECT_EQ(text(IDS_SAVE_LOGO), velior::strings::kSaveLogoEntry);
    // The table holds the question as one entry, made of the two constants with a line break
    // between them.
    EXPECT_EQ(text(IDS_Z_REPORT_QUESTION),
              std::string(velior::strings::kZReportWarning) + "\n" + velior::strings::kZReportQuestion);
}

TEST(ResourcesTest, VersionRecordCarriesTheProjectVersion)
{
    wchar_t path[MAX_PATH] = {};
    // A null module means the running executable, so the record checked is the one linked into
    // this test program.
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    DWORD ignored = 0;
    // The size is 0 when there is no version record, which leaves the vector empty and ends the
    // test at the next line.
    std::vector<char> record(GetFileVersionInfoSizeW(path, &ignored));
    ASSERT_FALSE(record.empty());
    ASSERT_TRUE(GetFileVersionInfoW(path, 0, static_cast<DWORD>(record.size()), record.data()));
    wchar_t* value = nullptr;
    UINT length = 0;
    // VerQueryValueW copies nothing: it points value into the record, which must stay alive and
    // unchanged while the text is read. The language and code page are part of the key, so a
    // string block under another pair would not be found.
    ASSERT_TRUE(VerQueryValueW(record.data(), L"\\StringFileInfo\\042204b0\\FileVersion",
                               reinterpret_cast<void**>(&value), &length));
    EXPECT_EQ(velior::Utf8FromWide(value), velior::kVersion);
    ASSERT_TRUE(VerQueryValueW(record.data(), L"\\StringFileInfo\\042204b0\\FileDescription",
                               reinterpret_cast<void**>(&value), &length));
    EXPECT_EQ(velior::Utf8FromWide(value), "Утилита программирования логотипа для ЭККА QS-480A");
}

}  // namespace
