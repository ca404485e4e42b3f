#include "win32/save_ecr_logo_dlg.h"

#include <commctrl.h>

#include <string>
#include <utility>

#include "platform/text_win32.h"
#include "res/resource_ids.h"
#include "res/strings.h"

namespace velior::win32 {
namespace {

int Selected(HWND list)
{
    return static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0));
}

void FillList(HWND list, const ChoiceList& choices)
{
    for (const std::string& text : choices.texts)
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromUtf8(text).c_str()));
    SendMessageW(list, CB_SETCURSEL, choices.initial, 0);
}

}  // namespace

UINT ProgressMessage()
{
    static const UINT message = RegisterWindowMessageW(L"_msg_0000_");
    return message;
}

CSaveECRLogoDlg::CSaveECRLogoDlg(WriteOffer offer, const WindowServices& services)
    : CDialog(IDD_SAVE_ECR_LOGO),
      services(services),
      offer(std::move(offer)),
      session(services.write, [this] { PostMessageW(progressTarget, ProgressMessage(), 0, 0); })
{
}

CSaveECRLogoDlg::~CSaveECRLogoDlg()
{
    session.Stop();
}

BOOL CSaveECRLogoDlg::OnInitDialog()
{
    progressTarget = Window();
    SetWindowIcons(Window(), ApplicationIcon());
    FillList(Item(IDC_PORT_LIST), PortChoices());
    FillList(Item(IDC_SPEED_LIST), SpeedChoices());
    FillList(Item(IDC_ECR_NUMBER_LIST), EcrNumberChoices());

    const HWND progress = Item(IDC_PROGRESS);
    SendMessageW(progress, PBM_SETRANGE32, 0, static_cast<LPARAM>(offer.commands.size()));
    SendMessageW(progress, PBM_SETSTEP, 1, 0);
    SendMessageW(progress, PBM_SETPOS, 0, 0);
    return TRUE;  // the focus to the first tab stop, the write button
}

bool CSaveECRLogoDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result)
{
    if (message == ProgressMessage()) {
        OnProgress();
        result = 0;
        return true;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_WRITE && HIWORD(wParam) == BN_CLICKED) {
        OnWrite();
        return true;
    }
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
    if (writing) return;
    const LineSettings line = ChosenLine(Selected(Item(IDC_PORT_LIST)), Selected(Item(IDC_SPEED_LIST)),
                                         Selected(Item(IDC_ECR_NUMBER_LIST)));
    if (const std::optional<SessionOutcome> failed = session.Start({offer, line, {}})) {
        // Nothing was sent; the button stays enabled so that another port can be chosen.
        ShowOutcome(*failed);
        return;
    }
    writing = true;
    EnableWindow(Item(IDC_WRITE), FALSE);
}

void CSaveECRLogoDlg::OnProgress()
{
    const SessionNews news = session.TakeNews();
    SendMessageW(Item(IDC_PROGRESS), PBM_SETPOS, static_cast<WPARAM>(news.answered), 0);
    if (!news.outcome) return;
    writing = false;
    ShowOutcome(*news.outcome);
    const OutcomeShown shown = ShownAs(news.outcome->outcome);
    if (shown.offersRetry) EnableWindow(Item(IDC_WRITE), TRUE);
    if (shown.closesDialog) OnCancel();
}

void CSaveECRLogoDlg::OnCancel()
{
    // A write under way is not given up without the user's word; the write goes on while asking.
    if (writing && services.prompts->ShowMessage(Window(), WideFromUtf8(strings::kStopWriteQuestion),
                                                 MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    // Blocks for the pass under way at most; the session never waits for this thread.
    session.Stop();
    // Wake-ups posted before the write stopped are of no use to a closing dialog; an outcome not yet
    // shown (the stop's own) is shown before it goes.
    MSG stale;
    while (PeekMessageW(&stale, Window(), ProgressMessage(), ProgressMessage(), PM_REMOVE)) {
    }
    if (const std::optional<SessionOutcome> unseen = session.TakeNews().outcome) ShowOutcome(*unseen);
    End(IDCANCEL);
}

void CSaveECRLogoDlg::ShowOutcome(const SessionOutcome& ended)
{
    services.prompts->ShowMessage(Window(), WideFromUtf8(DialogMessage(ended)),
                                  IconOf(ShownAs(ended.outcome).severity) | MB_OK);
}

}  // namespace velior::win32
