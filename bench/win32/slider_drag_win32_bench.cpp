// A slider drag over a 24-megapixel picture in the Win32 main window under Wine: each move is a
// trackbar position and its notification, then the repaint of every control the move changed (the
// trackbars, the size box, the preview), all painted at once as the window's next paint would.
// Budget: each move to a repainted window under 2 ms median. Plain timing: no Google Benchmark for
// mingw-w64 here.

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "res/resource_ids.h"
#include "win32/velior_dlg.h"
#include "win32_test_support.h"

namespace {

constexpr int kPictureWidth = 6000;  // 24 megapixels
constexpr int kPictureHeight = 4000;
constexpr int kMoves = 400;
constexpr double kBudgetMilliseconds = 2.0;

struct Slider {
    const char* name;
    int id;
    int low, high;
    bool keepProportions;  // the height trackbar and its dots follow each width move
};

}  // namespace

int main()
{
    using namespace velior::test;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    ScriptedPrompts prompts;
    PictureShelf shelf;
    shelf.Put(L"big", BandedPicture(kPictureWidth, kPictureHeight));
    prompts.paths.push_back(L"big");
    velior::win32::CVeliorDlg dialog({&prompts, shelf.Decoder()});
    const HWND window = dialog.Create(nullptr);
    if (window == nullptr) return 1;
    Click(window, IDC_CHOOSE_PICTURE);

    int status = 0;
    for (const Slider& slider :
         {Slider{"width", IDC_WIDTH_SLIDER, 0, 192, false}, Slider{"height", IDC_HEIGHT_SLIDER, 0, 200, false},
          Slider{"threshold", IDC_THRESHOLD_SLIDER, 0, 255, false},
          Slider{"width, proportions kept,", IDC_WIDTH_SLIDER, 0, 192, true}}) {
        if (IsChecked(window, IDC_KEEP_PROPORTIONS) != slider.keepProportions) Click(window, IDC_KEEP_PROPORTIONS);
        std::vector<double> took;
        for (int move = 0; move < kMoves; ++move) {
            const int position = slider.low + (move * 37) % (slider.high - slider.low + 1);
            const auto start = std::chrono::steady_clock::now();
            DragTrackbar(window, slider.id, position);
            RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            took.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::nth_element(took.begin(), took.begin() + kMoves / 2, took.end());
        const double median = took[kMoves / 2];
        std::printf("%-9s slider, %d moves over %d x %d: median %.3f ms a move to a repainted window (budget %.1f ms)\n",
                    slider.name, kMoves, kPictureWidth, kPictureHeight, median, kBudgetMilliseconds);
        if (median >= kBudgetMilliseconds) status = 1;
    }
    return status;
}
