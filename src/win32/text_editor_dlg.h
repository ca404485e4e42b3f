#pragma once
// CTextEditorDlg: the text logo's editor of the Win32 window (template 140, "Текст..."): six lines,
// each with its size in dots and its alignment, the font (the installed families), bold, italic,
// line spacing, frame, fit to width and the text's place against the picture, with the reason
// beneath when the text cannot go into the logo. Every key press and every choice reaches the model
// at once, and the main window then redraws its preview. A size being typed is passed on once it
// lies in its range. What the controls do and show is the core's (window/text_editor_model.h):
// this class holds the controls, passes each action on and draws what the model then shows.

#include <functional>
#include <optional>

#include "win32/dialog.h"
#include "window/text_editor_model.h"

namespace velior::win32 {

class CTextEditorDlg final : public CDialog {
public:
    // changed: called after each change, so that the owner redraws what the model gave it.
    CTextEditorDlg(TextEditorModel& model, std::function<void()> changed);

protected:
    BOOL OnInitDialog() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
    void OnOK() override {}  // Enter in a line: nothing (the dialog has no OK button)

private:
    // A control's notification passed on to the model; false when it is none of the editor's.
    bool OnCommand(int id, int code);
    // What the model shows, to the controls, changing only what differs from what they show: a
    // line or a number being typed keeps its caret.
    void ShowModel();

    TextEditorModel& model;
    std::function<void()> changed;
    std::optional<TextEditorShown> shown;
    bool showing = false;  // the controls' own notifications while ShowModel sets them
};

}  // namespace velior::win32
