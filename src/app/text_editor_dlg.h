#pragma once
// CTextEditorDlg: the text logo's editor ("Текст..."): six lines, each with its size in dots and its
// alignment, the font (the installed families), bold, italic, line spacing, frame, fit to width and
// the text's place against the picture, with the reason beneath when the text cannot go into the
// logo. Every key press and every choice reaches the model at once, and the main window then
// redraws its preview. The widgets are those of its template (res/dialogs/text_editor.def), which
// the Win32 editor is made from too. What the controls do and show is the core's
// (window/text_editor_model.h): this class holds the widgets, passes each action on and draws
// what the model then shows.

#include <QDialog>
#include <array>
#include <functional>

#include "window/text_editor_model.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class CTextEditorDlg : public QDialog {
    Q_OBJECT

public:
    // changed: called after each change, so that the owner redraws what the model gave it.
    CTextEditorDlg(velior::TextEditorModel& model, std::function<void()> changed, QWidget* parent = nullptr);

protected:
    // Enter when no push button has the focus does nothing, as in the main window: the editor
    // closes by "Закрыть", Escape or the close box.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A change passed on: the controls then show the model, and the owner redraws.
    void Changed();
    // What the model shows, to the controls, without their notifications; a line being typed
    // keeps its cursor, as only what differs is set.
    void ShowModel();

    velior::TextEditorModel& model;
    std::function<void()> changed;
    std::array<QLineEdit*, velior::kMaxTextLines> lines{};
    std::array<QSpinBox*, velior::kMaxTextLines> sizes{};
    std::array<QComboBox*, velior::kMaxTextLines> aligns{};
    QComboBox* fontList;
    QCheckBox* boldBox;
    QCheckBox* italicBox;
    QSpinBox* spacingBox;
    QSpinBox* frameBox;
    QCheckBox* fitBox;
    QComboBox* positionList;
    QLabel* message;
};
