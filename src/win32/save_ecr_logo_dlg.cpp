#include "win32/save_ecr_logo_dlg.h"

#include <commctrl.h>

#include <string>
#include <utility>

#include "platform/port_names.h"
#include "platform/text_win32.h"
#include "res/resource_ids.h"

namespace velior::win32 {
namespace {

constexpr int kLastEcrNumber = 99;
constexpr WPARAM kDefaultEcrNumberIndex = 1;  // "01"

void AddItem(HWND list, const std::wstring& text)
{
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::wstring TwoDigits(int number)
{
    return (number < 10 ? L"0" : L"") + std::to_wstring(number);
}

std::string SelectedText(HWND list)
{
    const auto index = SendMessageW(list, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) return {};
    std::wstring text(static_cast<std::size_t>(SendMessageW(list, CB_GETLBTEXTLEN, index, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(SendMessageW(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()))));
    return Utf8FromWide(text);
}

}  // namespace

UINT ProgressMessage()
{
    static const UINT message = RegisterWindowMessageW(L"_msg_0000_");
    return message;
}

void CSaveECRLogoDlg::PostedEvents::OnStep(std::size_t answered, std::size_t)
{
    PostMessageW(target, ProgressMessage(), kProgressStep, static_cast<LPARAM>(answered));
}

void CSaveECRLogoDlg::PostedEvents::OnEnded(const SessionOutcome& ended)
{
    {
        std::lock_guard lock(mutex);
        outcome = ended;
    }
    PostMessageW(target, ProgressMessage(), kProgressEnd, static_cast<LPARAM>(-1));
}

std::optional<SessionOutcome> CSaveECRLogoDlg::PostedEvents::TakeOutcome()
{
    std::lock_guard lock(mutex);
    return std::exchange(outcome, std::nullopt);
}

CSaveECRLogoDlg::CSaveECRLogoDlg(CommandList commands, int wakeUpMode, const WindowServices& services)
    : CDialog(IDD_SAVE_ECR_LOGO),
      services(services),
      commands(std::move(commands)),
      wakeUpMode(wakeUpMode),
      session(events, {services.clock, services.wakeUpFlag, services.writeTimeout})
{
}

CSaveECRLogoDlg::~CSaveECRLogoDlg()
{
    session.Stop();
}

BOOL CSaveECRLogoDlg::OnInitDialog()
{
    events.target = Window();
    SetWindowIcons(Window(), ApplicationIcon());

    const HWND ports = Item(IDC_PORT_LIST);
    for (int n = kFirstComPort; n <= kLastComPort; ++n) AddItem(ports, L"COM" + std::to_wstring(n));
    SendMessageW(ports, CB_SETCURSEL, 0, 0);
    const HWND speeds = Item(IDC_SPEED_LIST);
    for (const std::uint32_t speed : kLineSpeeds) AddItem(speeds, std::to_wstring(speed));
    SendMessageW(speeds, CB_SETCURSEL, 0, 0);
    const HWND numbers = Item(IDC_ECR_NUMBER_LIST);
    for (int n = 0; n <= kLastEcrNumber; ++n) AddItem(numbers, TwoDigits(n));
    SendMessageW(numbers, CB_SETCURSEL, kDefaultEcrNumberIndex, 0);

    const HWND progress = Item(IDC_PROGRESS);
    SendMessageW(progress, PBM_SETRANGE32, 0, static_cast<LPARAM>(commands.size()));
    SendMessageW(progress, PBM_SETSTEP, 1, 0);
    SendMessageW(progress, PBM_SETPOS, 0, 0);
    return TRUE;  // the focus to the first tab stop, the write button
}

bool CSaveECRLogoDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result)
{
    if (message == ProgressMessage()) {
        OnProgress(wParam, lParam);
        result = 0;
        return true;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_WRITE && HIWORD(wParam) == BN_CLICKED) {
        OnWrite();
        return true;
    }
    return false;
}

void CSaveECRLogoDlg::OnWrite()
{
    if (writeStarted) return;
    WriteRequest request{commands, SelectedText(Item(IDC_PORT_LIST)),
                         static_cast<std::uint32_t>(std::stoul(SelectedText(Item(IDC_SPEED_LIST)))),
                         SelectedText(Item(IDC_ECR_NUMBER_LIST)), wakeUpMode};
    if (const std::optional<SessionOutcome> failed = session.Start(std::move(request))) {
        // Nothing was sent; the button stays enabled so that another port can be chosen.
        services.prompts->ShowMessage(Window(), WideFromUtf8(failed->text), MB_ICONERROR | MB_OK);
        return;
    }
    writeStarted = true;
    EnableWindow(Item(IDC_WRITE), FALSE);
}

void CSaveECRLogoDlg::OnProgress(WPARAM wParam, LPARAM lParam)
{
    if (wParam != kProgressEnd) {
        SendMessageW(Item(IDC_PROGRESS), PBM_SETPOS, static_cast<WPARAM>(lParam), 0);
        return;
    }
    const std::optional<SessionOutcome> outcome = events.TakeOutcome();
    if (!outcome) return;
    switch (outcome->outcome) {
        case WriteOutcome::SUCCEEDED:
            services.prompts->ShowMessage(Window(), IDS_WRITE_SUCCEEDED, MB_ICONINFORMATION | MB_OK);
            return;
        case WriteOutcome::TIMED_OUT:
            services.prompts->ShowMessage(Window(), IDS_WRITE_TIMED_OUT, MB_ICONERROR | MB_OK);
            OnCancel();
            return;
        case WriteOutcome::STOPPED:
            return;  // the dialog is closing
        default:
            services.prompts->ShowMessage(Window(), WideFromUtf8(outcome->text), MB_ICONWARNING | MB_OK);
            return;
    }
}

void CSaveECRLogoDlg::OnCancel()
{
    // Blocks for the pass under way at most; the session never waits for this thread.
    session.Stop();
    // Reports posted before the write stopped are of no use to a closing dialog.
    MSG stale;
    while (PeekMessageW(&stale, Window(), ProgressMessage(), ProgressMessage(), PM_REMOVE)) {
    }
    End(IDCANCEL);
}

}  // namespace velior::win32
