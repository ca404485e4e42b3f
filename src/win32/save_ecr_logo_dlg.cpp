/*
 * Carries button presses and window messages of the write dialog to its model, and draws the state
 * the model hands back. A press goes through OnMessage to OnWrite or OnFind, which pass the lists'
 * selections on before they start the action; the model answers through the view calls Draw, Tell,
 * Ask and Close. Progress arrives as a posted message with a token, which OnMessage returns to the
 * model on the dialog's own thread. OnInitDialog fills the lists and makes the tooltip before it
 * starts the model, because Draw selects entries by index and updates that tooltip.
 */
#include "win32/save_ecr_logo_dlg.h"

#include <commctrl.h>

#include <string>
#include <utility>

#include "platform/text_win32.h"
#include "res/resource_ids.h"

namespace velior::win32 {
namespace {

constexpr int kTipWidth = 400;  // pixels; longer tips wrap

int Selected(HWND list)
{
    return static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0));
}

void FillList(HWND list, const ChoiceList& choices)
{
    for (const std::string& text : choices.texts)
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromUtf8(text).c_str()));
}

// The progress bar as the tool of the dialog's tooltip.
TTTOOLINFOW ProgressTool(HWND dialog)
{
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = dialog;
    // The tooltip finds a tool by hwnd and uId together, so adding it and updating its text both
    // build the pair here.
    tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, IDC_PROGRESS));
    return tool;
}

}  // namespace

UINT ProgressMessage()
{
    // Registered numbers lie from 0xC000 to 0xFFFF, clear of WM_COMMAND and the other system
    // messages. The value is known only at run time, so OnMessage tests it with an if, not a case
    // label.
    static const UINT message = RegisterWindowMessageW(L"_msg_0000_");
    return message;
}

// The callback reads progressTarget when it runs, not when it is made, so the null it holds during
// construction does no harm once OnInitDialog has set it.
CSaveECRLogoDlg::CSaveECRLogoDlg(WriteOffer offer, const WindowServices& services)
    : CDialog(IDD_SAVE_ECR_LOGO),
      services(services),
      model(std::move(offer), {services.write, services.search, services.settings}, *this,
            [this](WakeUpToken token) { PostMessageW(progressTarget, ProgressMessage(), token, 0); })
{
}

CSaveECRLogoDlg::~CSaveECRLogoDlg() = default;

BOOL CSaveECRLogoDlg::OnInitDialog()
{
    progressTarget = Window();
    SetWindowIcons(Window(), ApplicationIcon());
    FillList(Item(IDC_PORT_LIST), PortChoices());
    FillList(Item(IDC_SPEED_LIST), SpeedChoices());
    FillList(Item(IDC_ECR_NUMBER_LIST), EcrNumberChoices());
    SendMessageW(Item(IDC_PROGRESS), PBM_SETSTEP, 1, 0);

    progressTip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Window(), nullptr, nullptr, nullptr);
    TTTOOLINFOW tool = ProgressTool(Window());
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(progressTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // Setting a width also lets the tip break into several lines.
    SendMessageW(progressTip, TTM_SETMAXTIPWIDTH, 0, kTipWidth);
    model.Start();
    // The lists come first on screen and in the tab order; the dialog starts on its button.
    SetFocus(Item(IDC_WRITE));
    return FALSE;
}

bool CSaveECRLogoDlg::OnMessage(UINT message, WPARAM wParam, LPARAM, INT_PTR& result)
{
    if (message == ProgressMessage()) {
        model.OnWakeUp(static_cast<WakeUpToken>(wParam));
        result = 0;
        return true;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == IDC_WRITE) OnWrite();
        if (LOWORD(wParam) == IDC_FIND_ECR) OnFind();
        if (LOWORD(wParam) == IDC_WRITE || LOWORD(wParam) == IDC_FIND_ECR) return true;
    }
    // wParam is FALSE when the session goes on after all; the message is then answered and the
    // write continues.
    if (message == WM_ENDSESSION) {
        // The process may be ended as soon as this returns: the stop and its records come first.
        if (wParam != FALSE) OnEndSession();
        result = 0;
        return true;
    }
    // The system uses the low four bits for itself: 0xF022 & 0xFFF0 gives 0xF020, SC_MINIMIZE.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MINIMIZE) {
        // The whole program goes to the taskbar, this dialog with its window; the write goes on.
        ShowWindow(GetWindow(Window(), GW_OWNER), SW_MINIMIZE);
        result = 0;
        return true;
    }
    return false;
}

void CSaveECRLogoDlg::OnWrite()
{
    PassChoices();
    model.OnWrite();
}

void CSaveECRLogoDlg::OnFind()
{
    PassChoices();
    model.OnFind();
}

void CSaveECRLogoDlg::PassChoices()
{
    // The lists as the user left them, whether or not each change was notified; all three read
    // before the model draws any of them again.
    const int speed = Selected(Item(IDC_SPEED_LIST));
    const int number = Selected(Item(IDC_ECR_NUMBER_LIST));
    model.OnChooseSpeed(speed);
    model.OnChooseNumber(number);
    model.OnChoosePort(Selected(Item(IDC_PORT_LIST)));
}

// Does not end the dialog: that happens in Close, when the model calls it.
void CSaveECRLogoDlg::OnCancel()
{
    model.OnClose();
}

void CSaveECRLogoDlg::OnEndSession()
{
    model.EndForSystem();
}

void CSaveECRLogoDlg::Draw(const WriteDialogState& state)
{
    SendMessageW(Item(IDC_PORT_LIST), CB_SETCURSEL, static_cast<WPARAM>(state.chosen.port), 0);
    SendMessageW(Item(IDC_SPEED_LIST), CB_SETCURSEL, static_cast<WPARAM>(state.chosen.speed), 0);
    SendMessageW(Item(IDC_ECR_NUMBER_LIST), CB_SETCURSEL, static_cast<WPARAM>(state.chosen.number), 0);
    // The range goes first because the bar clamps a position to it: with the default top of 100,
    // position 150 of 300 would stop at 100.
    SendMessageW(Item(IDC_PROGRESS), PBM_SETRANGE32, 0, static_cast<LPARAM>(state.progressTop));
    SendMessageW(Item(IDC_PROGRESS), PBM_SETPOS, static_cast<WPARAM>(state.progress), 0);
    SetProgressTip(state.progressText);
    EnableWindow(Item(IDC_WRITE), state.writeEnabled);
    EnableWindow(Item(IDC_FIND_ECR), state.findEnabled);
    EnableWindow(Item(IDC_PORT_LIST), !state.portLocked);
    EnableWindow(Item(IDC_SPEED_LIST), !state.speedLocked);
    EnableWindow(Item(IDC_ECR_NUMBER_LIST), !state.numberLocked);
}

void CSaveECRLogoDlg::Tell(Severity severity, const std::string& text)
{
    services.prompts->ShowMessage(Window(), WideFromUtf8(text), IconOf(severity) | MB_OK);
}

// The standard box runs a message loop, so wake-ups can reach the model while it waits for this
// answer.
bool CSaveECRLogoDlg::Ask(const std::string& question)
{
    return services.prompts->ShowMessage(Window(), WideFromUtf8(question), MB_ICONQUESTION | MB_YESNO) == IDYES;
}

void CSaveECRLogoDlg::Close()
{
    End(IDCANCEL);
}

void CSaveECRLogoDlg::SetProgressTip(const std::string& text)
{
    const std::wstring wide = WideFromUtf8(text);
    TTTOOLINFOW tool = ProgressTool(Window());
    // The cast only satisfies the structure's type; wide has to live until SendMessageW returns.
    tool.lpszText = const_cast<wchar_t*>(wide.c_str());
    SendMessageW(progressTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace velior::win32
