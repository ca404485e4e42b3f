/*
 * Turns each edit, choice or click in the text editor into a call on its model, then shows what
 * the model made of it. OnMessage hands a command to OnCommand; if that took it, ShowModel updates
 * the controls and the owner's callback runs afterwards. Filling the edit boxes raises change
 * notifications of its own, so the showing flag closes OnMessage while ShowModel works. The arrays
 * of control identifiers tie controls to text lines: a control's position in its array is the
 * line's index in the model.
 */
#include "win32/text_editor_dlg.h"

#include <commctrl.h>

#include <iterator>
#include <string>
#include <utility>

#include "lang/translate.h"
#include "platform/text_win32.h"
#include "res/resource_ids.h"

namespace velior::win32 {
namespace {

constexpr int kLineIds[] = {IDC_TEXT_LINE1, IDC_TEXT_LINE2, IDC_TEXT_LINE3,
                            IDC_TEXT_LINE4, IDC_TEXT_LINE5, IDC_TEXT_LINE6};
constexpr int kSizeIds[] = {IDC_TEXT_SIZE1, IDC_TEXT_SIZE2, IDC_TEXT_SIZE3,
                            IDC_TEXT_SIZE4, IDC_TEXT_SIZE5, IDC_TEXT_SIZE6};
constexpr int kSizeSpinIds[] = {IDC_TEXT_SIZE_SPIN1, IDC_TEXT_SIZE_SPIN2, IDC_TEXT_SIZE_SPIN3,
                                IDC_TEXT_SIZE_SPIN4, IDC_TEXT_SIZE_SPIN5, IDC_TEXT_SIZE_SPIN6};
constexpr int kAlignIds[] = {IDC_TEXT_ALIGN1, IDC_TEXT_ALIGN2, IDC_TEXT_ALIGN3,
                             IDC_TEXT_ALIGN4, IDC_TEXT_ALIGN5, IDC_TEXT_ALIGN6};
// RowOf's array parameter holds kSizeIds and kAlignIds to this length as well. kSizeSpinIds is
// bound by neither check, so a change in the number of lines has to reach it by hand.
static_assert(std::size(kLineIds) == kMaxTextLines);

// The row of `id` among `ids`; -1 when it is none of them.
int RowOf(const int (&ids)[kMaxTextLines], int id)
{
    for (int row = 0; row < kMaxTextLines; ++row)
        if (ids[row] == id) return row;
    return -1;
}

void AddEntry(HWND list, std::string_view text)
{
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromUtf8(text).c_str()));
}

template <typename Entries>
void FillList(HWND list, const Entries& entries)
{
    for (const auto& entry : entries) AddEntry(list, Tr(entry.second));
}

int Selected(HWND dialog, int id)
{
    return static_cast<int>(SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0));
}

void Select(HWND dialog, int id, int entry)
{
    SendDlgItemMessageW(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
}

// The number a box shows; nullopt while it shows none (empty).
std::optional<int> Number(HWND dialog, int id)
{
    // The flag tells an empty box from a real 0, which spacing and frame allow; both would return
    // 0. The last argument asks for an unsigned number, so a minus sign makes the read fail.
    BOOL read = FALSE;
    const UINT value = GetDlgItemInt(dialog, id, &read, FALSE);
    return read ? std::optional<int>(static_cast<int>(value)) : std::nullopt;
}

// Compares numbers, not text: "07" stays as typed while the value is 7. An empty box gives
// nullopt, which differs from every value, so it is filled.
void ShowNumber(HWND dialog, int id, int value)
{
    if (Number(dialog, id) != value) SetDlgItemInt(dialog, id, static_cast<UINT>(value), FALSE);
}

void Check(HWND dialog, int id, bool checked)
{
    CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void SetRange(HWND dialog, int spinId, int low, int high)
{
    SendDlgItemMessageW(dialog, spinId, UDM_SETRANGE32, static_cast<WPARAM>(low), high);
}

}  // namespace

CTextEditorDlg::CTextEditorDlg(TextEditorModel& model, std::function<void()> changed)
    : CDialog(IDD_TEXT_EDITOR), model(model), changed(std::move(changed))
{
}

BOOL CTextEditorDlg::OnInitDialog()
{
    SetWindowIcons(Window(), ApplicationIcon());
    for (int row = 0; row < kMaxTextLines; ++row) {
        FillList(Item(kAlignIds[row]), kTextAlignEntries);
        SetRange(Window(), kSizeSpinIds[row], kMinFontSize, kMaxFontSize);
    }
    for (const std::string& family : model.FontFamilies()) AddEntry(Item(IDC_FONT_LIST), family);
    FillList(Item(IDC_TEXT_POSITION), kTextPositionEntries);
    SetRange(Window(), IDC_LINE_SPACING_SPIN, 0, kMaxLineSpacing);
    SetRange(Window(), IDC_FRAME_SPIN, 0, kMaxFrame);
    // With shown still empty, this call sets every list and enabled state. The lists must have
    // their entries by now, or the selections would not take.
    ShowModel();
    SetFocus(Item(IDC_TEXT_LINE1));
    return FALSE;
}

bool CTextEditorDlg::OnMessage(UINT message, WPARAM wParam, LPARAM, INT_PTR&)
{
    // SetWindowTextW and SetDlgItemInt send EN_CHANGE before they return, so the flag is still up
    // when ShowModel's own notifications arrive here.
    if (message != WM_COMMAND || showing) return false;
    if (!OnCommand(LOWORD(wParam), HIWORD(wParam))) return false;
    ShowModel();
    // The callback must hold a function: calling an empty std::function throws.
    changed();
    return true;
}

bool CTextEditorDlg::OnCommand(int id, int code)
{
    const HWND dialog = Window();
    if (code == EN_CHANGE) {
        // The text lines are tested before anything is read as a number, since their content may
        // be any text.
        if (const int row = RowOf(kLineIds, id); row >= 0) {
            model.SetLineText(static_cast<std::size_t>(row), Utf8FromWide(WindowText(Item(id))));
            return true;
        }
        const std::optional<int> number = Number(dialog, id);
        if (const int row = RowOf(kSizeIds, id); row >= 0) {
            // "2" on the way to "24" is no size yet: the box keeps it, the model waits.
            if (!number || *number < kMinFontSize || *number > kMaxFontSize) return false;
            model.SetLineSize(static_cast<std::size_t>(row), *number);
            return true;
        }
        // An emptied box leaves the model's last value in force. Returning false also skips
        // ShowModel, which would otherwise write that value straight back while the user is still
        // typing.
        if (!number) return false;
        if (id == IDC_LINE_SPACING)
            model.SetLineSpacing(*number);
        else if (id == IDC_FRAME)
            model.SetFrame(*number);
        else
            return false;
        return true;
    }
    // This notification comes after the list has changed its selection, so Selected reads the new
    // entry.
    if (code == CBN_SELCHANGE) {
        if (const int row = RowOf(kAlignIds, id); row >= 0) {
            model.SetLineAlignEntry(static_cast<std::size_t>(row), Selected(dialog, id));
            return true;
        }
        if (id == IDC_FONT_LIST)
            model.SetFontEntry(Selected(dialog, id));
        else if (id == IDC_TEXT_POSITION)
            model.SetPositionEntry(Selected(dialog, id));
        else
            return false;
        return true;
    }
    if (code == BN_CLICKED) {
        if (id == IDC_BOLD)
            model.SetBold(IsChecked(dialog, IDC_BOLD));
        else if (id == IDC_ITALIC)
            model.SetItalic(IsChecked(dialog, IDC_ITALIC));
        else if (id == IDC_FIT_TEXT)
            model.SetFit(IsChecked(dialog, IDC_FIT_TEXT));
        else
            return false;
        return true;
    }
    return false;
}

void CTextEditorDlg::ShowModel()
{
    const TextEditorShown now = model.Shown();
    const HWND dialog = Window();
    showing = true;
    for (int row = 0; row < kMaxTextLines; ++row) {
        const auto i = static_cast<std::size_t>(row);
        // Compared with the box itself, not with shown, because typing changes the box without
        // changing shown. Writing an equal text would send the caret back to the start.
        if (Utf8FromWide(WindowText(Item(kLineIds[row]))) != now.texts[i])
            SetWindowTextW(Item(kLineIds[row]), WideFromUtf8(now.texts[i]).c_str());
        ShowNumber(dialog, kSizeIds[row], now.sizes[i]);
        if (!shown || shown->sizesEnabled != now.sizesEnabled) {
            EnableWindow(Item(kSizeIds[row]), now.sizesEnabled);
            EnableWindow(Item(kSizeSpinIds[row]), now.sizesEnabled);
        }
        if (!shown || shown->alignEntries[i] != now.alignEntries[i])
            Select(dialog, kAlignIds[row], static_cast<int>(now.alignEntries[i]));
    }
    // A font without an entry selects -1, which clears the list's selection.
    if (!shown || shown->fontEntry != now.fontEntry)
        Select(dialog, IDC_FONT_LIST, now.fontEntry ? static_cast<int>(*now.fontEntry) : -1);
    Check(dialog, IDC_BOLD, now.bold);
    Check(dialog, IDC_ITALIC, now.italic);
    ShowNumber(dialog, IDC_LINE_SPACING, now.lineSpacing);
    ShowNumber(dialog, IDC_FRAME, now.frame);
    Check(dialog, IDC_FIT_TEXT, now.fit);
    if (!shown || shown->positionEntry != now.positionEntry)
        Select(dialog, IDC_TEXT_POSITION, static_cast<int>(now.positionEntry));
    if (!shown || shown->message != now.message)
        SetWindowTextW(Item(IDC_TEXT_MESSAGE), WideFromUtf8(now.message).c_str());
    showing = false;
    // Stored last, because the comparisons above need the previous state.
    shown = now;
}

}  // namespace velior::win32
