// Takes screenshots of the main window with a picture, with the warning of a refused picture over
// it (the picture still shown), with the focus on a radio button reached by Tab, of the write
// dialog, of the main window with a photo-like scene in Floyd–Steinberg halftone, and with a white
// logo on a transparent background under "Негатив", for a look by eye against the templates
// (tests/win32/screenshots.sh runs it under Wine on a virtual display). They open on the registry's
// remembered choices, as velior.exe does at its start:
//   velior_screenshots_win32.exe FOLDER   writes FOLDER\main.bmp, refused.bmp, tab-focus.bmp,
//                                         write.bmp, photo.bmp and negative.bmp; then main-LANG,
//                                         about-LANG, question-LANG and write-LANG.bmp (LANG: ru,
//                                         uk, en), each language chosen in the system menu
//   velior_screenshots_win32.exe --write PORT SPEED NUMBER
//                                         a run before: a logo written as QS-480B on the line given,
//                                         through the windows, then the window closed
//   velior_screenshots_win32.exe --line-lost PORT FOLDER
//                                         a logo written to PORT, whose register hangs up part of
//                                         the way: FOLDER\write-line-lost.bmp, the message box

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "picture/halftone_names.h"
#include "platform/text_win32.h"
#include "res/dialog_templates.h"
#include "res/resource_ids.h"
#include "support/scene_picture.h"
#include "settings/registry_store.h"
#include "win32/save_ecr_logo_dlg.h"
#include "win32/velior_dlg.h"
#include "win32_test_support.h"
#include "window/dialog_captions.h"
#include "window/window_language.h"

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

// What the screen shows in `box` as a 24-bit BMP file.
bool CaptureArea(const RECT& box, const std::wstring& path)
{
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

// The window as the screen shows it, frame included.
bool Capture(HWND window, const std::wstring& path)
{
    RECT box;
    GetWindowRect(window, &box);
    return CaptureArea(box, path);
}

// Run from the message box's own modal loop: the main window with the box over it, then the box
// closed.
HWND boxOwner = nullptr;
std::wstring boxShotPath;
bool boxShot = false;

void CALLBACK CaptureBoxOverWindow(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    const HWND box = FindWindowW(L"#32770", L"Velior");
    RECT window, over, both;
    GetWindowRect(boxOwner, &window);
    GetWindowRect(box, &over);
    UnionRect(&both, &window, &over);
    boxShot = box != nullptr && CaptureArea(both, boxShotPath);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// Writes as a user would; the outcome's text on stdout, 0 when the write succeeded.
int WriteFirst(const std::wstring (&line)[3], velior::win32::WindowServices services)
{
    ScriptedPrompts prompts;
    PictureShelf shelf;
    shelf.Put(L"logo", BandedPicture(400, 300));
    prompts.paths.push_back(L"logo");
    services.prompts = &prompts;
    services.decode = shelf.Decoder();
    velior::win32::CVeliorDlg dialog(services);
    const HWND window = dialog.Create(nullptr);
    if (window == nullptr) return 1;
    Click(window, IDC_CHOOSE_PICTURE);
    DragTrackbar(window, IDC_HEIGHT_SLIDER, 20);  // a short write
    Click(window, IDC_MODEL_B);
    prompts.answers.push_back(IDYES);
    prompts.afterMessage = [&](HWND owner, const ScriptedPrompts::Message&) {
        if (prompts.messages.size() == 2) PostMessageW(owner, WM_COMMAND, IDCANCEL, 0);
    };
    WithModalDialog(
        velior::WideFromUtf8(velior::ShownCaption(velior::kWriteDialog.caption)),
        [&](HWND write) {
            const int lists[] = {IDC_PORT_LIST, IDC_SPEED_LIST, IDC_ECR_NUMBER_LIST};
            for (int i = 0; i < 3; ++i)
                SendDlgItemMessageW(write, lists[i], CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(line[i].c_str()));
            Click(write, IDC_WRITE);
        },
        [&] { Click(window, IDC_WRITE_TO_ECR); });
    SendMessageW(window, WM_COMMAND, IDCANCEL, 0);
    if (prompts.messages.size() != 2) return 1;
    std::printf("%s\n", velior::Utf8FromWide(prompts.messages[1].text).c_str());
    return (prompts.messages[1].type & MB_ICONMASK) == MB_ICONINFORMATION ? 0 : 1;
}

// The outcome's message box, as the program shows it, captured once it is on the screen and then
// closed; the Z-report question answered Yes.
std::wstring lineLostShot;
bool lineLostShotTaken = false;

void CALLBACK CaptureActiveBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    const HWND box = GetActiveWindow();  // the message box whose modal loop runs this timer
    lineLostShotTaken = box != nullptr && Capture(box, lineLostShot);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

class ShootingPrompts final : public velior::win32::Prompts {
public:
    int ShowMessage(HWND owner, const std::wstring& text, UINT type) override
    {
        if ((type & MB_TYPEMASK) == MB_YESNO) return IDYES;
        told = text;
        SetTimer(nullptr, 0, 1500, CaptureActiveBox);
        return Standard().ShowMessage(owner, text, type);
    }
    std::wstring ChooseFileToOpen(HWND, const std::wstring&, const std::wstring&) override { return L"logo"; }
    std::wstring ChooseFileToSave(HWND, const std::wstring&) override { return {}; }

    std::wstring told;
};

// Writes into PORT, whose register hangs up part of the way, and captures the message box.
int ShootLineLost(const std::wstring& port, const std::wstring& folder, velior::win32::WindowServices services)
{
    ShootingPrompts prompts;
    PictureShelf shelf;
    shelf.Put(L"logo", BandedPicture(400, 300));
    services.prompts = &prompts;
    services.decode = shelf.Decoder();
    velior::win32::CVeliorDlg dialog(services);
    const HWND window = dialog.Create(nullptr);
    if (window == nullptr) return 1;
    Click(window, IDC_CHOOSE_PICTURE);
    DragTrackbar(window, IDC_HEIGHT_SLIDER, 20);
    lineLostShot = folder + L"\\write-line-lost.bmp";
    WithModalDialog(
        velior::WideFromUtf8(velior::ShownCaption(velior::kWriteDialog.caption)),
        [&](HWND write) {
            SendDlgItemMessageW(write, IDC_PORT_LIST, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                reinterpret_cast<LPARAM>(port.c_str()));
            Click(write, IDC_WRITE);
            for (const DWORD until = GetTickCount() + 30000; prompts.told.empty() && GetTickCount() < until;) Pump(50);
            SendMessageW(write, WM_COMMAND, IDCANCEL, 0);
        },
        [&] { Click(window, IDC_WRITE_TO_ECR); });
    SendMessageW(window, WM_COMMAND, IDCANCEL, 0);
    std::printf("%s\n", velior::Utf8FromWide(prompts.told).c_str());
    return lineLostShotTaken ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const bool writing = argc == 5 && std::wstring(argv[1]) == L"--write";
    const bool lineLost = argc == 4 && std::wstring(argv[1]) == L"--line-lost";
    if (argc != 2 && !writing && !lineLost) {
        std::fputs("usage: velior_screenshots_win32.exe FOLDER\n"
                   "       velior_screenshots_win32.exe --write PORT SPEED NUMBER\n"
                   "       velior_screenshots_win32.exe --line-lost PORT FOLDER\n",
                   stderr);
        return 2;
    }
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    velior::win32::RegistryStore settings;
    velior::StartInRememberedLanguage(settings);
    velior::win32::WindowServices services;
    services.settings = &settings;
    if (writing) return WriteFirst({argv[2], argv[3], argv[4]}, services);
    if (lineLost) return ShootLineLost(argv[2], argv[3], services);
    const std::wstring folder = argv[1];

    ScriptedPrompts prompts;
    PictureShelf shelf;
    shelf.Put(L"logo", BandedPicture(400, 300));
    shelf.Put(L"scene", ScenePicture(640, 480));
    shelf.Put(L"white logo", WhiteLogoPicture(400, 300));
    prompts.paths.push_back(L"logo");
    services.prompts = &prompts;
    services.decode = shelf.Decoder();
    velior::win32::CVeliorDlg dialog(services);
    const HWND window = dialog.Create(nullptr);
    if (window == nullptr) return 1;
    RECT restored;
    GetWindowRect(window, &restored);
    std::printf("the main window opened at %ld,%ld\n", restored.left, restored.top);
    SetWindowPos(window, nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Click(window, IDC_CHOOSE_PICTURE);
    DragTrackbar(window, IDC_WIDTH_SLIDER, 160);
    DragTrackbar(window, IDC_HEIGHT_SLIDER, 150);
    Pump(1500);
    bool ok = Capture(window, folder + L"\\main.bmp");

    // A file refused after a turn: the logo, its size and its turn stay, with the system's warning
    // box over the window.
    Click(window, IDC_TURN);
    boxOwner = window;
    boxShotPath = folder + L"\\refused.bmp";
    prompts.afterMessage = [](HWND owner, const ScriptedPrompts::Message& message) {
        SetTimer(nullptr, 0, 1500, CaptureBoxOverWindow);
        velior::win32::Prompts::Standard().ShowMessage(owner, message.text, message.type);
    };
    prompts.paths.push_back(L"C:\\заметки.txt");
    Click(window, IDC_CHOOSE_PICTURE);
    prompts.afterMessage = nullptr;
    ok = boxShot && ok;
    for (int turn = 0; turn < 3; ++turn) Click(window, IDC_TURN);

    // The focus on the placement group's checked button, reached by Tab from "Авто".
    FocusControl(window, IDC_AUTO_THRESHOLD);
    ok = GetDlgCtrlID(PressKey(window, VK_TAB)) == IDC_BETWEEN_RECEIPTS && ok;
    Pump(1500);
    ok = Capture(window, folder + L"\\tab-focus.bmp") && ok;

    prompts.answers.push_back(IDYES);
    WithModalDialog(
        velior::WideFromUtf8(velior::ShownCaption(velior::kWriteDialog.caption)),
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

    // "Негатив" on a white logo with a transparent background: it prints as its shape. The check box
    // is left as the registry remembered it.
    prompts.paths.push_back(L"white logo");
    Click(window, IDC_CHOOSE_PICTURE);
    const bool rememberedNegative = IsChecked(window, IDC_NEGATIVE);
    if (!rememberedNegative) Click(window, IDC_NEGATIVE);
    Pump(1500);
    ok = Capture(window, folder + L"\\negative.bmp") && ok;
    if (!rememberedNegative) Click(window, IDC_NEGATIVE);

    // The main window, the About box, the Z-report question over the window and the write dialog
    // in each language, chosen in the system menu; the run leaves the language it found.
    prompts.paths.push_back(L"logo");
    Click(window, IDC_CHOOSE_PICTURE);
    const velior::Language started = velior::CurrentLanguage();
    const UINT commands[] = {IDM_LANGUAGE_RUSSIAN, IDM_LANGUAGE_UKRAINIAN, IDM_LANGUAGE_ENGLISH};
    for (std::size_t i = 0; i < std::size(velior::kLanguages); ++i) {
        const std::wstring code = velior::WideFromUtf8(std::string(velior::LanguageCode(velior::kLanguages[i])));
        SendMessageW(window, WM_SYSCOMMAND, commands[i], 0);
        Pump(1500);
        ok = Capture(window, folder + L"\\main-" + code + L".bmp") && ok;
        const auto shootDialog = [&](const velior::DialogTemplate& description, const std::wstring& name) {
            return [&, name](HWND shown) {
                SetWindowPos(shown, nullptr, 420, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
                Pump(1500);
                ok = Capture(shown, folder + L"\\" + name + L"-" + code + L".bmp") && ok;
                SendMessageW(shown, WM_COMMAND, &description == &velior::kAboutBox ? IDOK : IDCANCEL, 0);
            };
        };
        ok = WithModalDialog(velior::WideFromUtf8(velior::ShownCaption(velior::kAboutBox.caption)),
                             shootDialog(velior::kAboutBox, L"about"),
                             [&] { SendMessageW(window, WM_SYSCOMMAND, IDM_ABOUTBOX, 0); }) &&
             ok;
        boxShot = false;
        boxShotPath = folder + L"\\question-" + code + L".bmp";
        prompts.answers.push_back(IDYES);
        prompts.afterMessage = [](HWND owner, const ScriptedPrompts::Message& message) {
            SetTimer(nullptr, 0, 1500, CaptureBoxOverWindow);
            velior::win32::Prompts::Standard().ShowMessage(owner, message.text, message.type);
        };
        ok = WithModalDialog(velior::WideFromUtf8(velior::ShownCaption(velior::kWriteDialog.caption)),
                             shootDialog(velior::kWriteDialog, L"write"), [&] { Click(window, IDC_WRITE_TO_ECR); }) &&
             ok;
        prompts.afterMessage = nullptr;
        ok = boxShot && ok;
    }
    SendMessageW(window, WM_SYSCOMMAND, commands[static_cast<std::size_t>(started)], 0);
    return ok ? 0 : 1;
}
