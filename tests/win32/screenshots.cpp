// Takes screenshots of the main window with a picture, of the write dialog, and of the main window
// with a photo-like scene in Floyd–Steinberg halftone, for a look by eye against the templates
// (tests/win32/screenshots.sh runs it under Wine on a virtual display):
//   velior_screenshots_win32.exe FOLDER   writes FOLDER\main.bmp, FOLDER\write.bmp and FOLDER\photo.bmp

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "picture/halftone_names.h"
#include "res/resource_ids.h"
#include "support/scene_picture.h"
#include "win32/save_ecr_logo_dlg.h"
#include "win32/velior_dlg.h"
#include "win32_test_support.h"

namespace {

using namespace velior::test;

void Pump(DWORD milliseconds)
{
    const DWORD until = GetTickCount() + milliseconds;
    MSG message;
    while (GetTickCount() < until) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
}

// The window as the screen shows it, frame included, as a 24-bit BMP file.
bool Capture(HWND window, const std::wstring& path)
{
    RECT box;
    GetWindowRect(window, &box);
    const int width = box.right - box.left, height = box.bottom - box.top;
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, box.left, box.top, SRCCOPY);
    GdiFlush();
    const DWORD size = static_cast<DWORD>(((width * 3 + 3) & ~3) * height);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + size;
    std::ofstream out(std::filesystem::path(path), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    out.write(static_cast<const char*>(bits), size);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return out.good();
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fputs("usage: velior_screenshots_win32.exe FOLDER\n", stderr);
        return 2;
    }
    const std::wstring folder = argv[1];
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    ScriptedPrompts prompts;
    PictureShelf shelf;
    shelf.Put(L"logo", BandedPicture(400, 300));
    shelf.Put(L"scene", ScenePicture(640, 480));
    prompts.paths.push_back(L"logo");
    velior::win32::CVeliorDlg dialog({&prompts, shelf.Decoder()});
    const HWND window = dialog.Create(nullptr);
    if (window == nullptr) return 1;
    SetWindowPos(window, nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Click(window, IDC_CHOOSE_PICTURE);
    DragTrackbar(window, IDC_WIDTH_SLIDER, 160);
    DragTrackbar(window, IDC_HEIGHT_SLIDER, 150);
    Pump(1500);
    bool ok = Capture(window, folder + L"\\main.bmp");

    prompts.answers.push_back(IDYES);
    WithModalDialog(
        L"Запись логотипа",
        [&](HWND write) {
            // The modal loop shows the dialog only once it is idle: here it is shown at once.
            SetWindowPos(write, nullptr, 420, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
            Pump(1500);
            ok = Capture(write, folder + L"\\write.bmp") && ok;
            SendMessageW(write, WM_COMMAND, IDCANCEL, 0);
        },
        [&] { Click(window, IDC_WRITE_TO_ECR); });

    prompts.paths.push_back(L"scene");
    Click(window, IDC_CHOOSE_PICTURE);
    DragTrackbar(window, IDC_WIDTH_SLIDER, 192);
    DragTrackbar(window, IDC_HEIGHT_SLIDER, 200);
    for (std::size_t method = 0; method < velior::kHalftoneNames.size(); ++method)
        if (velior::kHalftoneNames[method].method == velior::Halftone::FLOYD_STEINBERG)
            SelectListItem(window, IDC_HALFTONE_LIST, static_cast<int>(method));
    Pump(1500);
    ok = Capture(window, folder + L"\\photo.bmp") && ok;
    return ok ? 0 : 1;
}
