#pragma once
// The program's three dialogs as data: each frame and its controls, read from the descriptions in
// res/dialogs/, which velior.rc makes into the Win32 templates. The Qt windows build their widgets
// from these; under Windows they are what a test holds the templates against.

#include <span>

#include "res/program.h"
#include "res/resource_ids.h"
#include "res/window_styles.h"

namespace velior {

// The kinds of control: the statements of a Windows dialog template (ICON to COMBOBOX), and the
// controls made by their window class (CHECKBOX, RADIOBUTTON, SLIDER: a trackbar; PROGRESS: a
// progress bar; VIEW: the picture control the window draws itself).
enum class ControlKind {
    ICON,
    LTEXT,
    RTEXT,
    CTEXT,
    PUSHBUTTON,
    DEFPUSHBUTTON,
    GROUPBOX,
    EDITTEXT,
    COMBOBOX,
    CHECKBOX,
    RADIOBUTTON,
    SLIDER,
    PROGRESS,
    VIEW,
};

// A place and size in dialog units.
struct DialogBox {
    int x, y, width, height;
};

struct DialogControl {
    ControlKind kind;
    const char* caption;  // UTF-8; empty for an icon (the program's own)
    int id;               // IDC_STATIC for a text or frame the program never addresses
    DialogBox box;        // a drop-down list's height is that of its list dropped down
    unsigned long style;  // the bits beyond the kind's own, as the template has them
    unsigned long exStyle;
};

struct DialogTemplate {
    int id;
    int width, height;    // the client area, in dialog units
    const char* caption;  // UTF-8
    unsigned long style;
    unsigned long exStyle;
    std::span<const DialogControl> controls;
};

namespace dialog_description {

constexpr const char* Caption(const char* text)
{
    return text;
}
// An icon's caption is the number of its icon resource.
constexpr const char* Caption(int)
{
    return "";
}

// The controls of each window, then its frame with them.
#define VELIOR_DIALOG(id, width, height, caption, style, exStyle)
#define VELIOR_CONTROL(kind, caption, id, x, y, width, height, style, exStyle) \
    {ControlKind::kind, Caption(caption), id, {x, y, width, height}, style, exStyle},
#ifdef _WIN32
#define VELIOR_CONTROL_WIN32 VELIOR_CONTROL
#define VELIOR_CONTROL_QT(...)
#else
#define VELIOR_CONTROL_WIN32(...)
#define VELIOR_CONTROL_QT VELIOR_CONTROL
#endif

inline constexpr DialogControl kAboutBoxControls[] = {
#include "res/dialogs/about_box.def"
};
inline constexpr DialogControl kMainWindowControls[] = {
#include "res/dialogs/main_window.def"
};
inline constexpr DialogControl kWriteDialogControls[] = {
#include "res/dialogs/write_dialog.def"
};

#undef VELIOR_DIALOG
#undef VELIOR_CONTROL
#undef VELIOR_CONTROL_WIN32
#undef VELIOR_CONTROL_QT
#define VELIOR_DIALOG(id, width, height, caption, style, exStyle) id, width, height, caption, style, exStyle,
#define VELIOR_CONTROL(...)
#define VELIOR_CONTROL_WIN32(...)
#define VELIOR_CONTROL_QT(...)

inline constexpr DialogTemplate kAboutBox{
#include "res/dialogs/about_box.def"
    kAboutBoxControls};
inline constexpr DialogTemplate kMainWindow{
#include "res/dialogs/main_window.def"
    kMainWindowControls};
inline constexpr DialogTemplate kWriteDialog{
#include "res/dialogs/write_dialog.def"
    kWriteDialogControls};

#undef VELIOR_DIALOG
#undef VELIOR_CONTROL
#undef VELIOR_CONTROL_WIN32
#undef VELIOR_CONTROL_QT

}  // namespace dialog_description

using dialog_description::kAboutBox;
using dialog_description::kMainWindow;
using dialog_description::kWriteDialog;

}  // namespace velior
