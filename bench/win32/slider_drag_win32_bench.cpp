// A slider drag in the Win32 main window under Wine: each move is a trackbar position and its
// notification, then the repaint of every control the move changed (the trackbars, the size box or
// the threshold's value, the preview), all painted at once as the window's next paint would. The
// cases: the threshold mode as the window starts, and every halftone method with "По центру" and
// "Негатив" on, each for the width, height and threshold trackbars and the width with proportions
// kept, over photo-like pictures (bench/support/photo_pixels.h) of 0.1, 24 and 100 megapixels.
// Budget: each kind of move to a repainted window under 3 ms median. Beside it, the reference: a
// trackbar alone in a window of its own, moved and repainted the same way, what Wine's trackbar
// itself costs a move. Plain timing: no Google Benchmark for mingw-w64 here. Arguments, if any:
// the sizes to run ("0.1MP", "24MP", "100MP").

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "photo_pixels.h"
#include "picture/halftone_names.h"
#include "res/resource_ids.h"
#include "win32/velior_dlg.h"
#include "win32_test_support.h"

namespace {

using velior::bench::PhotoSize;

constexpr int kMoves = 400;
constexpr double kBudgetMilliseconds = 3.0;

struct Slider {
    const char* name;
    int id;
    int low, high;
    bool keepProportions;  // the height trackbar and its dots follow each width move
};
constexpr Slider kSliders[] = {{"width", IDC_WIDTH_SLIDER, 0, 192, false},
                               {"height", IDC_HEIGHT_SLIDER, 0, 200, false},
                               {"threshold", IDC_THRESHOLD_SLIDER, 0, 255, false},
                               {"width, proportions kept,", IDC_WIDTH_SLIDER, 0, 192, true}};

bool Wanted(const PhotoSize& size, int argc, char** argv)
{
    if (argc < 2) return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], size.name) == 0) return true;
    return false;
}

void SetCheck(HWND window, int id, bool checked)
{
    if (velior::test::IsChecked(window, id) != checked) velior::test::Click(window, id);
}

double Median(std::vector<double> took)
{
    std::nth_element(took.begin(), took.begin() + took.size() / 2, took.end());
    return took[took.size() / 2];
}

// The median of a trackbar's moves alone, in milliseconds: the trackbar in a window that does
// nothing when it moves, each move its position and the window's repaint.
double BareTrackbarMedian()
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"VeliorBareTrackbarBench";
    RegisterClassW(&windowClass);
    const HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                                        120, nullptr, nullptr, windowClass.hInstance, nullptr);
    const HWND trackbar = CreateWindowExW(0, TRACKBAR_CLASSW, L"", WS_CHILD | WS_VISIBLE | TBS_HORZ, 10, 10, 300, 30,
                                          window, nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr || trackbar == nullptr) return 0;
    SendMessageW(trackbar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 192));
    std::vector<double> took;
    for (int move = 0; move < kMoves; ++move) {
        const auto start = std::chrono::steady_clock::now();
        SendMessageW(trackbar, TBM_SETPOS, TRUE, (move * 37) % 193);
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        took.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    DestroyWindow(window);
    return Median(took);
}

// The median of the moves, in milliseconds.
double Drag(HWND window, const Slider& slider)
{
    std::vector<double> took;
    for (int move = 0; move < kMoves; ++move) {
        const int position = slider.low + (move * 37) % (slider.high - slider.low + 1);
        const auto start = std::chrono::steady_clock::now();
        velior::test::DragTrackbar(window, slider.id, position);
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        took.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return Median(took);
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace velior::test;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    const double bare = BareTrackbarMedian();
    std::printf("a trackbar alone, %d moves: median %.3f ms a move to a repainted window (the reference)\n", kMoves,
                bare);
    int status = 0;
    for (const PhotoSize& size : velior::bench::kSliderPhotoSizes) {
        if (!Wanted(size, argc, argv)) continue;
        ScriptedPrompts prompts;
        PictureShelf shelf;
        shelf.Put(L"photo", velior::bench::PhotoPixels(size.width, size.height));
        prompts.paths.push_back(L"photo");
        velior::win32::CVeliorDlg dialog({&prompts, shelf.Decoder()});
        const HWND window = dialog.Create(nullptr);
        if (window == nullptr) return 1;
        Click(window, IDC_CHOOSE_PICTURE);
        if (!dialog.Preview().HasBlackAndWhite()) return 1;

        for (std::size_t method = 0; method < velior::kHalftoneNames.size(); ++method) {
            // The threshold mode as the window starts, then with the logo tools on; the other
            // methods with the tools on.
            const bool none = velior::kHalftoneNames[method].method == velior::Halftone::NONE;
            for (const bool tools : none ? std::vector<bool>{false, true} : std::vector<bool>{true}) {
                SelectListItem(window, IDC_HALFTONE_LIST, static_cast<int>(method));
                SetCheck(window, IDC_CENTRED, tools);
                SetCheck(window, IDC_NEGATIVE, tools);
                const std::string mode =
                    std::string(velior::kHalftoneNames[method].option) + (tools ? " +centred +negative" : "");
                for (const Slider& slider : kSliders) {
                    SetCheck(window, IDC_KEEP_PROPORTIONS, slider.keepProportions);
                    const double median = Drag(window, slider);
                    std::printf(
                        "%-5s %-26s %-24s slider, %d moves: median %.3f ms a move to a repainted window, "
                        "%.1f x the trackbar alone (budget %.1f ms)  %s\n",
                        size.name, mode.c_str(), slider.name, kMoves, median, median / bare, kBudgetMilliseconds,
                        median < kBudgetMilliseconds ? "within budget" : "OVER BUDGET");
                    std::fflush(stdout);
                    if (median >= kBudgetMilliseconds) status = 1;
                }
                SetCheck(window, IDC_KEEP_PROPORTIONS, false);
            }
        }
    }
    return status;
}
