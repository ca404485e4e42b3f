#pragma once
// DialogWidgets: a Qt dialog built from its template (res/dialog_templates.h), the one the Win32
// window's dialog is made from: the caption, the dialog font, the fixed size, and a widget for
// each control in the template's order (the order of the Tab key; a later widget lies above an
// earlier one), placed in the font's dialog units. The kinds become the widgets a Windows
// template makes of them: texts are plain labels aligned as their kind says, a VIEW is the logo
// view, a SLIDER a slider (upright with TBS_VERT), each run of radio buttons from a WS_GROUP on one
// exclusive button group; the styles read are ES_READONLY and ES_CENTER of an edit field,
// BS_LEFTTEXT of a radio button (its caption on the left) and BS_MULTILINE of a check box (its
// caption on two lines when it does not fit). A drop-down list is as tall as its closed box.
// Captions are shown in the program's language (window/dialog_captions.h), and again in a new one
// by ShowCaptions.

#include <QButtonGroup>
#include <QDialog>
#include <QKeyEvent>
#include <utility>
#include <vector>

#include "app/dialog_units.h"
#include "res/dialog_templates.h"

namespace velior {

// Takes Enter when it reaches a dialog, which it does only when no push button has the focus (a
// focused button takes it itself and is pressed): there it does nothing. False for any other key.
bool TakeUnfocusedEnter(QKeyEvent& event);

class DialogWidgets {
public:
    DialogWidgets(QDialog& dialog, const DialogTemplate& description);

    // The widget of control `id`, named `name` for the tests that look for it; nullptr when it is
    // not a Widget.
    template <typename Widget>
    Widget* Take(int id, const char* name) const
    {
        QWidget* widget = Find(id);
        widget->setObjectName(QString::fromLatin1(name));
        return dynamic_cast<Widget*>(widget);
    }
    // The button group of radio button `id`.
    QButtonGroup* GroupOf(int id) const;
    const DialogUnits& Units() const { return units; }
    // The title and every caption in the current language.
    void ShowCaptions() const;

private:
    QWidget* Find(int id) const;
    QWidget* Make(QDialog& dialog, const DialogControl& control);

    QDialog& dialog;
    const DialogTemplate& description;
    DialogUnits units;
    std::vector<std::pair<const DialogControl*, QWidget*>> widgets;  // every control's, in order
    QButtonGroup* radioGroup = nullptr;  // the group the radio buttons being made join
};

}  // namespace velior
