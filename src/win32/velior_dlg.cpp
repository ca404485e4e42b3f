/*
 * Runs the main window: the user's actions go into the window model, and ShowModel brings back
 * what changed and repaints the preview. OnMessage sorts messages to handlers, and those for
 * sliders, boxes and option buttons set a value in the model before calling ShowModel. The member
 * shown holds the state last drawn, so that controls are touched where a field differs from it.
 * OnInitDialog must attach the preview and fetch the control handles before the first ShowModel,
 * which uses both. A write starts with the model's answer to the press: a refusal, or a question
 * and an offer for the write dialog.
 */
#include "win32/velior_dlg.h"

#include <commctrl.h>

#include <iterator>
#include <string>

#include "picture/dots_file.h"
#include "picture/halftone_names.h"
#include "platform/text_win32.h"
#include "res/resource_ids.h"
#include "res/strings.h"
#include "win32/about_dlg.h"
#include "win32/save_ecr_logo_dlg.h"
#include "window/window_language.h"

namespace velior::win32 {
namespace {

// In WM_SYSCOMMAND the low four bits belong to the system: 0xF012 & 0xFFF0 gives 0xF010, SC_MOVE.
// A command of the program's own tested through this mask must have those bits zero, or it would
// not match.
constexpr WPARAM kSystemCommandMask = 0xFFF0;
// Posted to itself by the main window when its start picture did not decode: handled in its loop,
// once the window shows.
constexpr UINT kStartPictureRefused = WM_APP;

void SetRange(HWND trackbar, int maximum)
{
    SendMessageW(trackbar, TBM_SETRANGEMIN, FALSE, 0);
    SendMessageW(trackbar, TBM_SETRANGEMAX, FALSE, maximum);
}

int Position(HWND trackbar)
{
    return static_cast<int>(SendMessageW(trackbar, TBM_GETPOS, 0, 0));
}

void ShowText(HWND control, const std::string& text)
{
    SetWindowTextW(control, WideFromUtf8(text).c_str());
}

void Check(HWND dialog, int id, bool checked)
{
    CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

// The system menu's language items, in the order of kLanguageItems.
constexpr UINT kLanguageCommands[] = {IDM_LANGUAGE_RUSSIAN, IDM_LANGUAGE_UKRAINIAN, IDM_LANGUAGE_ENGLISH};

// The index found in one table is used in the other: the second command gives
// kLanguageItems[1].language. Both tables therefore need the same length. nullopt sends OnMessage
// on to its other commands.
std::optional<Language> LanguageOfCommand(WPARAM command)
{
    for (std::size_t i = 0; i < std::size(kLanguageCommands); ++i) {
        if (command == kLanguageCommands[i]) return kLanguageItems[i].language;
    }
    return std::nullopt;
}

// Runs once for each monitor, with the address of the caller's vector in the last argument. Areas
// leave out the taskbar. Returning TRUE even when a monitor cannot be read keeps the enumeration
// going, with that monitor left out.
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

// The parameter has been moved from by the time the model is built, so this->services names the
// member. The class must declare services before model and icon's initialiser order follows the
// class too. The settings pointer is dereferenced here and must not be null.
CVeliorDlg::CVeliorDlg(WindowServices services)
    : CDialog(IDD_VELIOR_DIALOG),
      services(std::move(services)),
      model(*this->services.settings, this->services.decode),
      icon(ApplicationIcon())
{
}

BOOL CVeliorDlg::OnInitDialog()
{
    preview.Attach(Item(IDC_LOGO_VIEW), model.Preview());

    ShowSystemMenu();
    SetWindowIcons(Window(), icon);

    widthSlider = Item(IDC_WIDTH_SLIDER);
    heightSlider = Item(IDC_HEIGHT_SLIDER);
    thresholdSlider = Item(IDC_THRESHOLD_SLIDER);
    thresholdValue = Item(IDC_THRESHOLD_VALUE);
    sizeBox = Item(IDC_SIZE_BOX);
    halftoneList = Item(IDC_HALFTONE_LIST);
    turnAngle = Item(IDC_TURN_ANGLE);
    // Nothing has been shown yet, so this fills the list without selecting; ShowModel selects the
    // entry below.
    FillHalftoneList();
    // Ranges come before ShowModel sets positions, because a trackbar clamps a position to its
    // range: with the default maximum of 100, position 250 would end at 100.
    SetRange(widthSlider, kLogoAreaWidth);
    SetRange(heightSlider, kLogoAreaHeight);
    SetRange(thresholdSlider, kMaxThreshold);

    if (!startPicture.empty()) {
        // Opened before ShowModel, so the first drawing already has the picture. The outcome is
        // kept in a member because the posted message carries none of it.
        startOutcome = model.OpenPicture(startPicture);
        if (startOutcome.result != PICTURE_DECODED) PostMessageW(Window(), kStartPictureRefused, 0, 0);
    }
    ShowModel();
    PlaceAsRemembered();
    // The first tab stop in the order on screen is the height trackbar; the window starts, as it
    // always did, on "Выбрать рисунок".
    SetFocus(Item(IDC_CHOOSE_PICTURE));
    return FALSE;
}

bool CVeliorDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result)
{
    switch (message) {
        case WM_SYSCOMMAND:
            if (const std::optional<Language> language = LanguageOfCommand(wParam & kSystemCommandMask)) {
                OnLanguage(*language);
                return true;
            }
            if ((wParam & kSystemCommandMask) == IDM_SAVE_LOGO) {
                OnSaveLogo();
                return true;
            }
            if ((wParam & kSystemCommandMask) != IDM_ABOUTBOX) return false;  // the system's own
            OnSysCommand(wParam, lParam);
            return true;
        case WM_PAINT:
            // Unless minimised, the window leaves its painting to the default handling.
            if (!IsIconic(Window())) return false;
            OnPaint();
            return true;
        case WM_QUERYDRAGICON:
            // The icon's handle goes back as the message's return value.
            result = reinterpret_cast<INT_PTR>(icon);
            return true;
        case WM_DPICHANGED:
            OnDpiChanged(*reinterpret_cast<const RECT*>(lParam));
            return true;
        case kStartPictureRefused:
            TellPictureRefused(startOutcome, startPicture);
            return true;
        case WM_HSCROLL:
            // lParam is the trackbar's handle, which tells the two horizontal ones apart; the
            // single vertical one needs no such test.
            OnHScroll(reinterpret_cast<HWND>(lParam));
            return true;
        case WM_VSCROLL:
            OnVScroll();
            return true;
        case WM_DESTROY:
            // The window still exists during WM_DESTROY, so its place can be read. Returning false
            // lets the default handling follow.
            RememberPosition();
            return false;
        case WM_COMMAND:
            // Has to come before the BN_CLICKED test, which turns away every other notification
            // code.
            if (LOWORD(wParam) == IDC_HALFTONE_LIST && HIWORD(wParam) == CBN_SELCHANGE) {
                OnHalftone();
                return true;
            }
            // BN_CLICKED is 0, the same high word a menu command carries, so the language items
            // below pass this test too.
            if (HIWORD(wParam) != BN_CLICKED) return false;
            // A submenu's item of the system menu may come as a command of its own.
            if (const std::optional<Language> language = LanguageOfCommand(LOWORD(wParam))) {
                OnLanguage(*language);
                return true;
            }
            switch (LOWORD(wParam)) {
                case IDC_CHOOSE_PICTURE:
                    OnChoosePicture();
                    return true;
                case IDC_WRITE_TO_ECR:
                    OnWriteToECR();
                    return true;
                case IDC_KEEP_PROPORTIONS:
                    OnKeepProportions();
                    return true;
                case IDC_CENTRED:
                    OnCentred();
                    return true;
                case IDC_NEGATIVE:
                    OnNegative();
                    return true;
                case IDC_AUTO_THRESHOLD:
                    OnAutoThreshold();
                    return true;
                case IDC_TURN:
                    OnTurn();
                    return true;
                case IDC_BETWEEN_RECEIPTS:
                    // An option button's meaning is fixed by its identifier, so its state is not
                    // read back.
                    OnPlacement(LogoPlacement::BETWEEN_RECEIPTS);
                    return true;
                case IDC_AFTER_HEADER:
                    OnPlacement(LogoPlacement::AFTER_HEADER);
                    return true;
                case IDC_AFTER_ADVERTISING:
                    OnPlacement(LogoPlacement::AFTER_ADVERTISING);
                    return true;
                case IDC_MODEL_A:
                    OnModel(EcrModel::QS480A);
                    return true;
                case IDC_MODEL_B:
                    OnModel(EcrModel::QS480B);
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}

void CVeliorDlg::ShowSystemMenu()
{
    // The system's own entries alone, then the program's in the current language.
    GetSystemMenu(Window(), TRUE);
    // The call above threw away the changed menu, so this one makes a fresh copy to append to.
    // Without that reset, each change of language would add the program's entries once more.
    const HMENU menu = GetSystemMenu(Window(), FALSE);
    if (menu == nullptr) return;
    const HMENU languages = CreatePopupMenu();
    for (std::size_t i = 0; i < std::size(kLanguageItems); ++i)
        AppendMenuW(languages, MF_STRING, kLanguageCommands[i], WideFromUtf8(kLanguageItems[i].name).c_str());
    // The language's numeric value is the index, so the enumeration must follow the order of
    // kLanguageCommands.
    const UINT current = kLanguageCommands[static_cast<std::size_t>(CurrentLanguage())];
    // Clears the mark on every item whose identifier lies between the first and the last, then
    // marks the current one. The identifiers must therefore rise from first to last, with the
    // others between them.
    CheckMenuRadioItem(languages, kLanguageCommands[0], kLanguageCommands[std::size(kLanguageCommands) - 1], current,
                       MF_BYCOMMAND);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, IDM_SAVE_LOGO, WideFromUtf8(Tr(strings::kSaveLogoEntry)).c_str());
    // The menu takes the submenu: it is destroyed with it.
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(languages), WideFromUtf8(kLanguageMenuTitle).c_str());
    AppendMenuW(menu, MF_STRING, IDM_ABOUTBOX, WideFromUtf8(Tr(strings::kAboutEntry)).c_str());
}

// An entry's place in kHalftoneNames is the number the model knows it by. Emptying the list drops
// its selection, so the entry last shown is selected again; this sends no CBN_SELCHANGE, and the
// model's method stays as it is.
void CVeliorDlg::FillHalftoneList()
{
    SendMessageW(halftoneList, CB_RESETCONTENT, 0, 0);
    for (const HalftoneName& name : kHalftoneNames)
        SendMessageW(halftoneList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromUtf8(Tr(name.label.data())).c_str()));
    if (shown) SendMessageW(halftoneList, CB_SETCURSEL, static_cast<WPARAM>(shown->halftoneEntry), 0);
}

void CVeliorDlg::OnLanguage(Language language)
{
    // The switch comes first: the list and the menu rebuilt below look their texts up in the
    // current language.
    model.ChooseLanguage(language);
    ShowCaptions(Window(), kMainWindow);
    FillHalftoneList();
    ShowSystemMenu();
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
    // BeginPaint also marks the window as painted. Since OnMessage reports WM_PAINT as handled,
    // leaving it out would bring the message back without end.
    const HDC dc = BeginPaint(Window(), &paint);
    SendMessageW(Window(), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client;
    GetClientRect(Window(), &client);
    // The + 1 rounds an odd remainder up: a client width of 35 with an icon of 32 gives (35 - 32 +
    // 1) / 2 = 2, leaving 1 on the right.
    const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, icon);
    EndPaint(Window(), &paint);
}

void CVeliorDlg::OnHScroll(HWND trackbar)
{
    // Positions are read back from the trackbars, never taken from the notification. The trackbar
    // moved shows its position: ShowModel moves it only where the model differs.
    if (trackbar == thresholdSlider) {
        const int position = Position(thresholdSlider);
        model.SetThreshold(position);
        if (shown) shown->threshold = position;
    } else {
        // Every trackbar but the threshold's is taken for the width, so another horizontal one
        // would need a branch of its own.
        const int position = Position(widthSlider);
        model.SetLogoWidth(position);
        if (shown) shown->width = position;
    }
    ShowModel();
}

// Sets the height alone; if the model changes other fields with it, ShowModel finds them by
// comparing the whole state.
void CVeliorDlg::OnVScroll()
{
    const int position = Position(heightSlider);
    model.SetLogoHeight(position);
    if (shown) shown->height = position;
    ShowModel();
}

void CVeliorDlg::OnKeepProportions()
{
    model.SetKeepProportions(IsChecked(Window(), IDC_KEEP_PROPORTIONS));
    ShowModel();
}

void CVeliorDlg::OnHalftone()
{
    // CB_ERR, nothing chosen, is -1: the model leaves the method as it is.
    model.SetHalftoneEntry(static_cast<int>(SendMessageW(halftoneList, CB_GETCURSEL, 0, 0)));
    ShowModel();
}

void CVeliorDlg::OnCentred()
{
    model.SetCentred(IsChecked(Window(), IDC_CENTRED));
    ShowModel();
}

void CVeliorDlg::OnNegative()
{
    model.SetNegative(IsChecked(Window(), IDC_NEGATIVE));
    ShowModel();
}

void CVeliorDlg::OnPlacement(LogoPlacement placement)
{
    model.SetPlacement(placement);
    ShowModel();
}

void CVeliorDlg::OnModel(EcrModel chosen)
{
    model.SetModel(chosen);
    ShowModel();
}

// Leaves shown alone, unlike the slider handlers: the trackbar has not moved yet, so a new
// threshold must count as a difference for ShowModel to move it.
void CVeliorDlg::OnAutoThreshold()
{
    model.SetAutoThreshold();
    ShowModel();
}

void CVeliorDlg::OnTurn()
{
    model.TurnClockwise();
    ShowModel();
}

void CVeliorDlg::OnSaveLogo()
{
    // An empty path means that the dialog was left without a choice, and nothing is written.
    // Otherwise the dots saved are the area of the same preview the window paints.
    const std::wstring chosen = services.prompts->ChooseFileToSave(Window(), FileFilter(kLogoSaveFilters));
    if (chosen.empty()) return;
    std::string error;
    if (!SaveDots(Utf8FromWide(chosen), model.Preview().Area(), &error))
        services.prompts->ShowMessage(Window(), WideFromUtf8(error), MB_ICONWARNING | MB_OK);
}

void CVeliorDlg::OnChoosePicture()
{
    const std::wstring folder = WideFromUtf8(model.PictureFolder());
    const std::wstring chosen = services.prompts->ChooseFileToOpen(Window(), FileFilter(PictureFilters()), folder);
    if (chosen.empty()) return;  // cancelled: the current picture stays
    const std::string path = Utf8FromWide(chosen);
    // A large photo takes seconds to decode: the window first repaints where the file dialog was,
    // and the wait cursor shows that it works (no message reaches the window meanwhile to reset it).
    UpdateWindow(Window());
    const HCURSOR cursor = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    // Decodes on this thread and returns when it is done, so the outcome is ready for the lines
    // below.
    const DecodeOutcome outcome = model.ChoosePicture(path);
    SetCursor(cursor);
    // Runs after a refusal too, and before its message box, so the window behind the box is up to
    // date.
    ShowModel();
    if (outcome.result != PICTURE_DECODED) TellPictureRefused(outcome, path);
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
    preview.Repaint();
}

void CVeliorDlg::OnWriteToECR()
{
    // The answer holds either a refusal to show, or a question with the offer it is about.
    WritePress press = model.PressWrite();
    if (const auto& refusal = press.refusal) {
        services.prompts->ShowMessage(Window(), WideFromUtf8(refusal->text), IconOf(refusal->severity) | MB_OK);
        return;
    }
    // Any answer but Yes, closing the box included, drops the offer with press.
    if (services.prompts->ShowMessage(Window(), WideFromUtf8(press.question), MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    // The offer is moved out, so press must not be used for it again. Taking it without a test
    // relies on the model filling it whenever there is no refusal.
    CSaveECRLogoDlg dialog(std::move(*press.offer), services);
    // Returns when the write dialog has ended, so the local object lives as long as its window.
    // Passing this window as owner is what lets the dialog minimise the whole program.
    dialog.DoModal(Window());
}

void CVeliorDlg::ShowModel()
{
    // Taken once, so all controls are drawn from the same state. The test below gets a pointer to
    // a member and compares that field in both states; with shown empty, as on the first call,
    // every field counts as changed.
    const MainWindowShown now = model.Shown();
    // Positions and states set by message notify no one: the model already has all of them.
    const auto changed = [&](auto field) { return !shown || (*shown).*field != now.*field; };
    if (changed(&MainWindowShown::width)) SendMessageW(widthSlider, TBM_SETPOS, TRUE, now.width);
    if (changed(&MainWindowShown::height)) SendMessageW(heightSlider, TBM_SETPOS, TRUE, now.height);
    if (changed(&MainWindowShown::threshold)) SendMessageW(thresholdSlider, TBM_SETPOS, TRUE, now.threshold);
    if (changed(&MainWindowShown::sizeText)) ShowText(sizeBox, now.sizeText);
    if (changed(&MainWindowShown::thresholdText)) ShowText(thresholdValue, now.thresholdText);
    if (changed(&MainWindowShown::turnText)) ShowText(turnAngle, now.turnText);
    if (changed(&MainWindowShown::halftoneEntry))
        SendMessageW(halftoneList, CB_SETCURSEL, static_cast<WPARAM>(now.halftoneEntry), 0);
    // The choices are compared as a whole: a difference in one sets all the buttons and boxes of
    // this block again.
    if (changed(&MainWindowShown::choices)) {
        const LogoChoices& choices = now.choices;
        constexpr int kPlacementButtons[] = {IDC_BETWEEN_RECEIPTS, IDC_AFTER_HEADER, IDC_AFTER_ADVERTISING};
        // Placements count from 1: value 2 picks kPlacementButtons[1], IDC_AFTER_HEADER, and a
        // value of 0 would read before the array. CheckRadioButton clears every button from the
        // first identifier to the last, so the three must be neighbours in rising order.
        CheckRadioButton(Window(), IDC_BETWEEN_RECEIPTS, IDC_AFTER_ADVERTISING,
                         kPlacementButtons[static_cast<int>(choices.placement) - 1]);
        // The range starts at IDC_MODEL_B, so its identifier has to be the lower of the two.
        CheckRadioButton(Window(), IDC_MODEL_B, IDC_MODEL_A,
                         choices.model == EcrModel::QS480A ? IDC_MODEL_A : IDC_MODEL_B);
        Check(Window(), IDC_KEEP_PROPORTIONS, choices.keepProportions);
        Check(Window(), IDC_CENTRED, choices.centred);
        Check(Window(), IDC_NEGATIVE, choices.negative);
    }
    if (changed(&MainWindowShown::halftoneLocked)) EnableWindow(halftoneList, !now.halftoneLocked);
    if (changed(&MainWindowShown::placementLocked)) {
        for (const int button : {IDC_BETWEEN_RECEIPTS, IDC_AFTER_HEADER, IDC_AFTER_ADVERTISING})
            EnableWindow(GetDlgItem(Window(), button), !now.placementLocked);
    }
    if (changed(&MainWindowShown::modelLocked)) {
        for (const int button : {IDC_MODEL_A, IDC_MODEL_B}) EnableWindow(GetDlgItem(Window(), button), !now.modelLocked);
    }
    // Replaced after the last comparison, since each of them needs the previous state.
    shown = now;
    // Repainted even when no field differs, because the comparisons above do not look at the
    // picture's dots: another picture may leave every field as it was.
    preview.Repaint();
}

void CVeliorDlg::PlaceAsRemembered()
{
    std::vector<ScreenArea> screens;
    // The enumeration finishes before the call returns, so the local vector is filled when
    // StartPosition reads it.
    EnumDisplayMonitors(nullptr, nullptr, AddScreen, reinterpret_cast<LPARAM>(&screens));
    RECT frame{};
    GetWindowRect(Window(), &frame);
    const WindowSize size{frame.right - frame.left, frame.bottom - frame.top};
    // Without a position from the model the window stays where it was created. SWP_NOSIZE makes
    // the two zeros for the size ignored.
    if (const std::optional<ScreenPoint> position = model.StartPosition(size, screens))
        SetWindowPos(Window(), nullptr, position->x, position->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CVeliorDlg::RememberPosition()
{
    // Minimised, the window stands far off every screen: its last place is kept instead.
    RECT frame;
    // Saves the frame's upper left corner on the screen, the same point PlaceAsRemembered hands to
    // SetWindowPos, so the window returns without a shift. If the frame cannot be read, the
    // earlier place stays as well.
    if (!IsIconic(Window()) && GetWindowRect(Window(), &frame)) model.RememberPosition({frame.left, frame.top});
}

}  // namespace velior::win32
