#include "win32/save_ecr_logo_dlg.h"

#include <commctrl.h>

#include <string>
#include <utility>

#include "platform/port_names.h"
#include "platform/text_win32.h"
#include "res/resource_ids.h"
#include "res/strings.h"
#include "settings/remembered_choices.h"
#include "write/register_search.h"

namespace velior::win32 {
namespace {

// The progress message's wParam: whose news it brings.
constexpr WPARAM kWriteNews = 0;
constexpr WPARAM kSearchNews = 1;
constexpr int kTipWidth = 400;  // pixels; longer tips wrap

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

// The progress bar as the tool of the dialog's tooltip.
TTTOOLINFOW ProgressTool(HWND dialog)
{
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, IDC_PROGRESS));
    return tool;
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
      session(services.write, [this] { PostMessageW(progressTarget, ProgressMessage(), kWriteNews, 0); }),
      search(services.search, [this] { PostMessageW(progressTarget, ProgressMessage(), kSearchNews, 0); })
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
    ShowLine(LoadLine(*services.settings, PresentPortNames()));

    const HWND progress = Item(IDC_PROGRESS);
    SendMessageW(progress, PBM_SETRANGE32, 0, static_cast<LPARAM>(offer.commands.size()));
    SendMessageW(progress, PBM_SETSTEP, 1, 0);
    SendMessageW(progress, PBM_SETPOS, 0, 0);

    progressTip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Window(), nullptr, nullptr, nullptr);
    TTTOOLINFOW tool = ProgressTool(Window());
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(progressTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(progressTip, TTM_SETMAXTIPWIDTH, 0, kTipWidth);
    // The lists come first on screen and in the tab order; the dialog starts on its button.
    SetFocus(Item(IDC_WRITE));
    return FALSE;
}

bool CSaveECRLogoDlg::OnMessage(UINT message, WPARAM wParam, LPARAM, INT_PTR& result)
{
    if (message == ProgressMessage()) {
        if (wParam == kSearchNews) {
            OnSearchProgress();
        } else {
            OnProgress();
        }
        result = 0;
        return true;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_WRITE && HIWORD(wParam) == BN_CLICKED) {
        OnWrite();
        return true;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_FIND_ECR && HIWORD(wParam) == BN_CLICKED) {
        OnFind();
        return true;
    }
    if (message == WM_ENDSESSION) {
        // The process may be ended as soon as this returns: the stop and its records come first.
        if (wParam != FALSE) OnEndSession();
        result = 0;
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
    if (writing || searching) return;
    if (asksZReport) {
        if (services.prompts->ShowMessage(Window(), WideFromUtf8(ZReportQuestion()), MB_ICONQUESTION | MB_YESNO) !=
            IDYES)
            return;
        asksZReport = false;
    }
    const LineSettings line = ChosenLine(Selected(Item(IDC_PORT_LIST)), Selected(Item(IDC_SPEED_LIST)),
                                         Selected(Item(IDC_ECR_NUMBER_LIST)));
    if (const std::optional<SessionOutcome> failed = session.Start({offer, line, {}})) {
        // Nothing was sent; the button stays enabled so that another port can be chosen.
        ShowOutcome(*failed);
        return;
    }
    writing = true;
    lineWritten = line;
    SendMessageW(Item(IDC_PROGRESS), PBM_SETPOS, 0, 0);  // the bar of a write before, full, goes
    EnableWindow(Item(IDC_WRITE), FALSE);
    EnableWindow(Item(IDC_FIND_ECR), FALSE);
}

void CSaveECRLogoDlg::OnProgress()
{
    const SessionNews news = session.TakeNews();
    SendMessageW(Item(IDC_PROGRESS), PBM_SETPOS, static_cast<WPARAM>(news.answered), 0);
    if (!news.outcome) return;
    writing = false;
    ShowOutcome(*news.outcome);
    const NextWrite next = NextWriteAfter(news.outcome->outcome);
    if (next.offered) {
        EnableWindow(Item(IDC_WRITE), TRUE);
        EnableWindow(Item(IDC_FIND_ECR), TRUE);
    }
    asksZReport = next.asksZReport;
    if (ShownAs(news.outcome->outcome).closesDialog) OnCancel();
}

void CSaveECRLogoDlg::OnCancel()
{
    // A write under way is not given up without the user's word; the write goes on while asking.
    if (writing && services.prompts->ShowMessage(Window(), WideFromUtf8(strings::kStopWriteQuestion),
                                                 MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    // Blocks for the pass (or the probe) under way at most; neither waits for this thread.
    session.Stop();
    search.Stop();
    // Wake-ups posted before the write stopped are of no use to a closing dialog; an outcome not yet
    // shown (the stop's own) is shown before it goes.
    MSG stale;
    while (PeekMessageW(&stale, Window(), ProgressMessage(), ProgressMessage(), PM_REMOVE)) {
    }
    if (const std::optional<SessionOutcome> unseen = session.TakeNews().outcome) ShowOutcome(*unseen);
    End(IDCANCEL);
}

void CSaveECRLogoDlg::OnEndSession()
{
    writing = false;
    searching = false;
    session.Stop();  // the STOPPED outcome, its journal and history line, before it returns
    search.Stop();
    MSG stale;
    while (PeekMessageW(&stale, Window(), ProgressMessage(), ProgressMessage(), PM_REMOVE)) {
    }
    session.TakeNews();  // nobody is there to read it
    End(IDCANCEL);
}

void CSaveECRLogoDlg::ShowOutcome(const SessionOutcome& ended)
{
    services.prompts->ShowMessage(Window(), WideFromUtf8(DialogMessage(ended)),
                                  IconOf(ShownAs(ended.outcome).severity) | MB_OK);
    // Shown first, then remembered; also a success that came just as the user closed the dialog.
    if (ended.outcome == WriteOutcome::SUCCEEDED) SaveLine(*services.settings, lineWritten);
}

void CSaveECRLogoDlg::ShowLine(const LineSettings& line)
{
    const ChoicePositions at = PositionsOf(line);
    SendMessageW(Item(IDC_PORT_LIST), CB_SETCURSEL, static_cast<WPARAM>(at.port), 0);
    SendMessageW(Item(IDC_SPEED_LIST), CB_SETCURSEL, static_cast<WPARAM>(at.speed), 0);
    SendMessageW(Item(IDC_ECR_NUMBER_LIST), CB_SETCURSEL, static_cast<WPARAM>(at.number), 0);
}

void CSaveECRLogoDlg::OnFind()
{
    if (writing || searching) return;
    const SearchRequest request = SearchFromChoice(ChosenLine(
        Selected(Item(IDC_PORT_LIST)), Selected(Item(IDC_SPEED_LIST)), Selected(Item(IDC_ECR_NUMBER_LIST))));
    const std::size_t total = request.ports.size() * ProbeOrder(request).size();
    SendMessageW(Item(IDC_PROGRESS), PBM_SETRANGE32, 0, static_cast<LPARAM>(total));
    SendMessageW(Item(IDC_PROGRESS), PBM_SETPOS, 0, 0);
    SetProgressTip(WorstCaseText(request));
    searching = true;
    EnableWindow(Item(IDC_WRITE), FALSE);
    EnableWindow(Item(IDC_FIND_ECR), FALSE);
    search.Start(request);
}

void CSaveECRLogoDlg::OnSearchProgress()
{
    if (!searching) return;  // a wake-up that came after the outcome was shown
    const SearchNews news = search.TakeNews();
    SendMessageW(Item(IDC_PROGRESS), PBM_SETPOS, static_cast<WPARAM>(news.progress.done), 0);
    if (!news.progress.port.empty()) SetProgressTip(ProgressText(news.progress));
    if (!news.outcome) return;

    searching = false;
    SendMessageW(Item(IDC_PROGRESS), PBM_SETRANGE32, 0, static_cast<LPARAM>(offer.commands.size()));
    SendMessageW(Item(IDC_PROGRESS), PBM_SETPOS, 0, 0);
    SetProgressTip({});
    EnableWindow(Item(IDC_WRITE), TRUE);
    EnableWindow(Item(IDC_FIND_ECR), TRUE);
    const bool found = news.outcome->end == SearchEnd::FOUND;
    if (found) {
        const LineSettings& line = news.outcome->found.front().line;
        ShowLine(line);
        SaveLine(*services.settings, line);
    }
    services.prompts->ShowMessage(Window(), WideFromUtf8(SearchMessage(*news.outcome)),
                                  IconOf(found ? Severity::INFORMATION : Severity::WARNING) | MB_OK);
}

void CSaveECRLogoDlg::SetProgressTip(const std::string& text)
{
    const std::wstring wide = WideFromUtf8(text);
    TTTOOLINFOW tool = ProgressTool(Window());
    tool.lpszText = const_cast<wchar_t*>(wide.c_str());
    SendMessageW(progressTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace velior::win32
