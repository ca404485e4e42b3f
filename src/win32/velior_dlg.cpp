#include "win32/velior_dlg.h"

#include <commctrl.h>

#include <string>

#include "picture/dots_file.h"
#include "picture/halftone_names.h"
#include "picture/turn_angle.h"
#include "platform/text_win32.h"
#include "platform/utf8_path.h"
#include "res/resource_ids.h"
#include "settings/remembered_choices.h"
#include "win32/about_dlg.h"
#include "win32/save_ecr_logo_dlg.h"

namespace velior::win32 {
namespace {

constexpr WPARAM kSystemCommandMask = 0xFFF0;
// Posted to itself by the main window when its start picture did not decode: handled in its loop,
// once the window shows.
constexpr UINT kStartPictureRefused = WM_APP;
constexpr wchar_t kLogoFileFilter[] = L"PNG (*.png)|*.png|BMP (*.bmp)|*.bmp";

void SetRange(HWND trackbar, int maximum)
{
    SendMessageW(trackbar, TBM_SETRANGEMIN, FALSE, 0);
    SendMessageW(trackbar, TBM_SETRANGEMAX, FALSE, maximum);
}

int Position(HWND trackbar)
{
    return static_cast<int>(SendMessageW(trackbar, TBM_GETPOS, 0, 0));
}

void ShowPosition(HWND trackbar, int position)
{
    if (Position(trackbar) != position) SendMessageW(trackbar, TBM_SETPOS, TRUE, position);
}

// The notification of a control whose choice is remembered, sent once the control shows the change.
bool ChangesRememberedOption(WPARAM wParam)
{
    switch (LOWORD(wParam)) {
        case IDC_HALFTONE_LIST:
            return HIWORD(wParam) == CBN_SELCHANGE;
        case IDC_BETWEEN_RECEIPTS:
        case IDC_AFTER_HEADER:
        case IDC_AFTER_ADVERTISING:
        case IDC_MODEL_A:
        case IDC_MODEL_B:
        case IDC_KEEP_PROPORTIONS:
        case IDC_CENTRED:
        case IDC_NEGATIVE:
            return HIWORD(wParam) == BN_CLICKED;
        default:
            return false;
    }
}

BOOL CALLBACK AddScreen(HMONITOR monitor, HDC, LPRECT, LPARAM screens)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        const RECT& work = info.rcWork;
        reinterpret_cast<std::vector<ScreenArea>*>(screens)->push_back({work.left, work.top, work.right, work.bottom});
    }
    return TRUE;
}

}  // namespace

CVeliorDlg::CVeliorDlg(WindowServices services)
    : CDialog(IDD_VELIOR_DIALOG), services(std::move(services)), icon(ApplicationIcon())
{
}

BOOL CVeliorDlg::OnInitDialog()
{
    preview.Attach(Item(IDC_LOGO_VIEW));

    if (const HMENU menu = GetSystemMenu(Window(), FALSE)) {
        const std::wstring about = Prompts::LoadText(IDS_ABOUTBOX);
        const std::wstring saveLogo = Prompts::LoadText(IDS_SAVE_LOGO);
        if (!about.empty() && !saveLogo.empty()) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            AppendMenuW(menu, MF_STRING, IDM_SAVE_LOGO, saveLogo.c_str());
            AppendMenuW(menu, MF_STRING, IDM_ABOUTBOX, about.c_str());
        }
    }
    SetWindowIcons(Window(), icon);

    widthSlider = Item(IDC_WIDTH_SLIDER);
    heightSlider = Item(IDC_HEIGHT_SLIDER);
    thresholdSlider = Item(IDC_THRESHOLD_SLIDER);
    thresholdValue = Item(IDC_THRESHOLD_VALUE);
    sizeBox = Item(IDC_SIZE_BOX);
    halftoneList = Item(IDC_HALFTONE_LIST);
    for (const HalftoneName& name : kHalftoneNames)
        SendMessageW(halftoneList, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(WideFromUtf8(std::string(name.label)).c_str()));
    SendMessageW(halftoneList, CB_SETCURSEL, 0, 0);
    SetRange(widthSlider, kLogoAreaWidth);
    SetRange(heightSlider, kLogoAreaHeight);
    SetRange(thresholdSlider, kMaxThreshold);
    SendMessageW(thresholdSlider, TBM_SETPOS, TRUE, kDefaultThreshold);

    preview.SetLogoSize(kLogoAreaWidth, kLogoAreaHeight);
    preview.SetThreshold(kDefaultThreshold);
    ShowThreshold();
    ShowLogoSize();
    ShowTurn();

    RestoreChoices();

    if (!startPicture.empty()) {
        startOutcome = LoadPicture(startPicture);
        ShowLogoSize();
        if (startOutcome.result != PICTURE_DECODED) PostMessageW(Window(), kStartPictureRefused, 0, 0);
    }
    // The first tab stop in the order on screen is the height trackbar; the window starts, as it
    // always did, on "Выбрать рисунок".
    SetFocus(Item(IDC_CHOOSE_PICTURE));
    return FALSE;
}

bool CVeliorDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result)
{
    switch (message) {
        case WM_SYSCOMMAND:
            if ((wParam & kSystemCommandMask) == IDM_SAVE_LOGO) {
                OnSaveLogo();
                return true;
            }
            if ((wParam & kSystemCommandMask) != IDM_ABOUTBOX) return false;  // the system's own
            OnSysCommand(wParam, lParam);
            return true;
        case WM_PAINT:
            if (!IsIconic(Window())) return false;
            OnPaint();
            return true;
        case WM_QUERYDRAGICON:
            result = reinterpret_cast<INT_PTR>(icon);
            return true;
        case WM_DPICHANGED:
            OnDpiChanged(*reinterpret_cast<const RECT*>(lParam));
            return true;
        case kStartPictureRefused:
            TellPictureRefused(startOutcome, startPicture);
            return true;
        case WM_HSCROLL:
            OnHScroll(reinterpret_cast<HWND>(lParam));
            return true;
        case WM_VSCROLL:
            OnVScroll();
            return true;
        case WM_DESTROY:
            RememberPosition();
            return false;
        case WM_COMMAND:
            if (ChangesRememberedOption(wParam)) RememberOptions();
            if (LOWORD(wParam) == IDC_HALFTONE_LIST && HIWORD(wParam) == CBN_SELCHANGE) {
                OnHalftone();
                return true;
            }
            if (HIWORD(wParam) != BN_CLICKED) return false;
            if (LOWORD(wParam) == IDC_CHOOSE_PICTURE) {
                OnChoosePicture();
                return true;
            }
            if (LOWORD(wParam) == IDC_WRITE_TO_ECR) {
                OnWriteToECR();
                return true;
            }
            if (LOWORD(wParam) == IDC_KEEP_PROPORTIONS) {
                OnKeepProportions();
                return true;
            }
            if (LOWORD(wParam) == IDC_CENTRED) {
                OnCentred();
                return true;
            }
            if (LOWORD(wParam) == IDC_NEGATIVE) {
                OnNegative();
                return true;
            }
            if (LOWORD(wParam) == IDC_AUTO_THRESHOLD) {
                OnAutoThreshold();
                return true;
            }
            if (LOWORD(wParam) == IDC_TURN) {
                OnTurn();
                return true;
            }
            return false;
        default:
            return false;
    }
}

void CVeliorDlg::OnSysCommand(WPARAM, LPARAM)
{
    CAboutDlg about;
    about.DoModal(Window());
}

void CVeliorDlg::OnPaint()
{
    // Minimised: the icon in the middle of the client area.
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(Window(), &paint);
    SendMessageW(Window(), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client;
    GetClientRect(Window(), &client);
    const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, icon);
    EndPaint(Window(), &paint);
}

void CVeliorDlg::OnHScroll(HWND trackbar)
{
    // Positions are read back from the trackbars, never taken from the notification.
    if (trackbar == thresholdSlider) {
        preview.SetThreshold(Position(thresholdSlider));
        ShowThreshold();
        return;
    }
    preview.SetLogoWidth(Position(widthSlider));
    ShowLogoSize();
}

void CVeliorDlg::OnVScroll()
{
    preview.SetLogoHeight(Position(heightSlider));
    ShowLogoSize();
}

void CVeliorDlg::OnKeepProportions()
{
    preview.SetKeepProportions(IsChecked(Window(), IDC_KEEP_PROPORTIONS));
    ShowLogoSize();
}

void CVeliorDlg::OnHalftone()
{
    const auto index = static_cast<std::size_t>(SendMessageW(halftoneList, CB_GETCURSEL, 0, 0));
    if (index >= kHalftoneNames.size()) return;  // CB_ERR: nothing chosen
    preview.SetHalftone(kHalftoneNames[index].method);
}

void CVeliorDlg::OnCentred()
{
    preview.SetCentred(IsChecked(Window(), IDC_CENTRED));
}

void CVeliorDlg::OnNegative()
{
    preview.SetNegative(IsChecked(Window(), IDC_NEGATIVE));
}

void CVeliorDlg::OnAutoThreshold()
{
    // A position set by message notifies no one: the preview already has the level.
    SendMessageW(thresholdSlider, TBM_SETPOS, TRUE, preview.SetAutoThreshold());
    ShowThreshold();
}

void CVeliorDlg::OnTurn()
{
    preview.TurnClockwise();
    ShowLogoSize();  // while proportions are kept, the sides swap with the picture's
    ShowTurn();
}

void CVeliorDlg::ShowTurn()
{
    SetWindowTextW(Item(IDC_TURN_ANGLE), WideFromUtf8(TurnAngleText(preview.Preview().QuarterTurns())).c_str());
}

void CVeliorDlg::OnSaveLogo()
{
    const std::wstring chosen = services.prompts->ChooseFileToSave(Window(), kLogoFileFilter);
    if (chosen.empty()) return;
    std::string error;
    if (!SaveDots(Utf8FromWide(chosen), preview.Preview().Area(), &error))
        services.prompts->ShowMessage(Window(), WideFromUtf8(error), MB_ICONWARNING | MB_OK);
}

void CVeliorDlg::OnChoosePicture()
{
    const std::wstring folder = WideFromUtf8(LoadPictureFolder(*services.settings));
    const std::wstring chosen = services.prompts->ChooseFileToOpen(Window(), PictureFileFilter(), folder);
    if (chosen.empty()) return;  // cancelled: the current picture stays
    const std::string path = Utf8FromWide(chosen);
    // With its separator, so that a drive's root stays the root ("C:\\", not "C:").
    SavePictureFolder(*services.settings, path.substr(0, path.find_last_of("\\/") + 1));
    // A large photo takes seconds to decode: the window first repaints where the file dialog was,
    // and the wait cursor shows that it works (no message reaches the window meanwhile to reset it).
    UpdateWindow(Window());
    const HCURSOR cursor = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    const DecodeOutcome outcome = LoadPicture(path);
    SetCursor(cursor);
    ShowLogoSize();  // the height follows a new picture's proportion while it is kept
    ShowTurn();      // a new picture starts unturned
    if (outcome.result != PICTURE_DECODED) TellPictureRefused(outcome, path);
}

DecodeOutcome CVeliorDlg::LoadPicture(const std::string& path)
{
    const DecodeOutcome outcome = preview.LoadPicture(path, services.decode);
    if (outcome.result == PICTURE_DECODED) pictureName = Utf8FileName(path);
    return outcome;
}

void CVeliorDlg::TellPictureRefused(const DecodeOutcome& outcome, const std::string& path)
{
    // A file that cannot be used leaves the preview as it was, and the user is told why.
    services.prompts->ShowMessage(Window(), WideFromUtf8(DescribeDecodeResult(outcome, path)), MB_ICONWARNING | MB_OK);
}

void CVeliorDlg::OnDpiChanged(const RECT& suggested)
{
    // Moved to a screen of another DPI: the system has scaled the controls and fonts; the window
    // takes the size it suggests, and the preview a whole scale for its new size.
    SetWindowPos(Window(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(preview.Control(), nullptr, FALSE);
}

void CVeliorDlg::OnWriteToECR()
{
    OfferedWrite offered = OfferWrite(preview.Preview(), Model(), Placement());
    if (const auto& refusal = offered.refusal) {
        services.prompts->ShowMessage(Window(), WideFromUtf8(refusal->text), IconOf(refusal->severity) | MB_OK);
        return;
    }
    if (services.prompts->ShowMessage(Window(), WideFromUtf8(ZReportQuestion()), MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    offered.offer->picture = pictureName;
    CSaveECRLogoDlg dialog(std::move(*offered.offer), services);
    dialog.DoModal(Window());
}

void CVeliorDlg::ShowLogoSize()
{
    const int width = preview.Preview().DisplayWidth();
    const int height = preview.Preview().DisplayHeight();
    // Positions set by message notify no one: the preview already has this size.
    ShowPosition(widthSlider, width);
    ShowPosition(heightSlider, height);
    const std::wstring text = std::to_wstring(width) + L":" + std::to_wstring(height);
    if (WindowText(sizeBox) != text) SetWindowTextW(sizeBox, text.c_str());
}

void CVeliorDlg::ShowThreshold()
{
    // The number to give velior-cli's --threshold for the same logo; set only when it changed,
    // as each change repaints the control.
    const std::wstring text = std::to_wstring(preview.Preview().Threshold());
    if (WindowText(thresholdValue) != text) SetWindowTextW(thresholdValue, text.c_str());
}

LogoPlacement CVeliorDlg::Placement() const
{
    if (IsChecked(Window(), IDC_BETWEEN_RECEIPTS)) return LogoPlacement::BETWEEN_RECEIPTS;
    if (IsChecked(Window(), IDC_AFTER_HEADER)) return LogoPlacement::AFTER_HEADER;
    if (IsChecked(Window(), IDC_AFTER_ADVERTISING)) return LogoPlacement::AFTER_ADVERTISING;
    return LogoPlacement::NONE;
}

EcrModel CVeliorDlg::Model() const
{
    return ChosenModel(IsChecked(Window(), IDC_MODEL_A));
}

void CVeliorDlg::RestoreChoices()
{
    const RememberedChoices remembered = RememberedChoices::Load(*services.settings);
    const LogoChoices& logo = remembered.logo;
    constexpr int kPlacementButtons[] = {IDC_BETWEEN_RECEIPTS, IDC_AFTER_HEADER, IDC_AFTER_ADVERTISING};
    CheckRadioButton(Window(), IDC_BETWEEN_RECEIPTS, IDC_AFTER_ADVERTISING,
                     kPlacementButtons[static_cast<int>(logo.placement) - 1]);
    CheckRadioButton(Window(), IDC_MODEL_B, IDC_MODEL_A, logo.model == EcrModel::QS480A ? IDC_MODEL_A : IDC_MODEL_B);
    CheckDlgButton(Window(), IDC_KEEP_PROPORTIONS, logo.keepProportions ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(Window(), IDC_CENTRED, logo.centred ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(Window(), IDC_NEGATIVE, logo.negative ? BST_CHECKED : BST_UNCHECKED);
    SendMessageW(halftoneList, CB_SETCURSEL, HalftoneEntry(logo.halftone), 0);
    // A state set by message notifies no one: the handlers pass it on to the preview.
    OnKeepProportions();
    OnCentred();
    OnNegative();
    OnHalftone();

    std::vector<ScreenArea> screens;
    EnumDisplayMonitors(nullptr, nullptr, AddScreen, reinterpret_cast<LPARAM>(&screens));
    RECT frame{};
    GetWindowRect(Window(), &frame);
    const WindowSize size{frame.right - frame.left, frame.bottom - frame.top};
    if (const std::optional<ScreenPoint> position = PositionOnScreens(remembered.windowPosition, size, screens))
        SetWindowPos(Window(), nullptr, position->x, position->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CVeliorDlg::RememberOptions()
{
    LogoChoices logo{Model(), Placement(), IsChecked(Window(), IDC_KEEP_PROPORTIONS), IsChecked(Window(), IDC_CENTRED),
                     IsChecked(Window(), IDC_NEGATIVE)};
    const auto halftone = static_cast<std::size_t>(SendMessageW(halftoneList, CB_GETCURSEL, 0, 0));
    if (halftone < kHalftoneNames.size()) logo.halftone = kHalftoneNames[halftone].method;
    SaveLogoChoices(*services.settings, logo);
}

void CVeliorDlg::RememberPosition()
{
    // Minimised, the window stands far off every screen: its last place is kept instead.
    RECT frame;
    if (!IsIconic(Window()) && GetWindowRect(Window(), &frame))
        SaveWindowPosition(*services.settings, {frame.left, frame.top});
}

}  // namespace velior::win32
