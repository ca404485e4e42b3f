// The dialog templates of velior.rc against the descriptions they are made from: each dialog made
// from its template has the caption and size described, and every control in the order described,
// with its number, window class, caption, style bits and place in dialog units.

#include "res/dialog_templates.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/text_win32.h"
#include "win32/dialog.h"

namespace {

using velior::ControlKind;
using velior::DialogControl;
using velior::DialogTemplate;

INT_PTR CALLBACK Quiet(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

std::wstring ClassOf(ControlKind kind)
{
    switch (kind) {
        case ControlKind::PUSHBUTTON:
        case ControlKind::DEFPUSHBUTTON:
        case ControlKind::GROUPBOX:
        case ControlKind::CHECKBOX:
        case ControlKind::RADIOBUTTON:
            return L"Button";
        case ControlKind::EDITTEXT:
            return L"Edit";
        case ControlKind::COMBOBOX:
            return L"ComboBox";
        case ControlKind::SLIDER:
            return TRACKBAR_CLASSW;
        case ControlKind::PROGRESS:
            return PROGRESS_CLASSW;
        default:
            return L"Static";
    }
}

// The described style bits the control's window keeps: WS_TABSTOP goes with the checked button of
// a radio group, a drop-down list gives WS_VSCROLL to its list, a progress bar takes WS_BORDER off.
unsigned long KeptStyle(const DialogControl& control)
{
    switch (control.kind) {
        case ControlKind::RADIOBUTTON:
            return control.style & ~static_cast<unsigned long>(WS_TABSTOP);
        case ControlKind::COMBOBOX:
            return control.style & ~static_cast<unsigned long>(WS_VSCROLL);
        case ControlKind::PROGRESS:
            return control.style & ~static_cast<unsigned long>(WS_BORDER);
        default:
            return control.style;
    }
}

// A box in pixels: Windows maps its corner and its size each on its own, each rounded.
RECT InDialogUnits(HWND dialog, const velior::DialogBox& box)
{
    RECT corner{box.x, box.y, 0, 0};
    RECT size{0, 0, box.width, box.height};
    MapDialogRect(dialog, &corner);
    MapDialogRect(dialog, &size);
    return {corner.left, corner.top, corner.left + size.right, corner.top + size.bottom};
}

TEST(DialogTemplatesTest, EachTemplateIsItsDescription)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    for (const DialogTemplate* description : {&velior::kAboutBox, &velior::kMainWindow, &velior::kWriteDialog}) {
        SCOPED_TRACE(description->id);
        const HWND dialog =
            CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(description->id), nullptr, Quiet, 0);
        ASSERT_NE(dialog, nullptr) << GetLastError();
        EXPECT_EQ(velior::Utf8FromWide(velior::win32::WindowText(dialog)), description->caption);
        RECT client{};
        GetClientRect(dialog, &client);
        const RECT size = InDialogUnits(dialog, {0, 0, description->width, description->height});
        EXPECT_EQ(client.right, size.right);
        EXPECT_EQ(client.bottom, size.bottom);
        // The window has the template's style but for its font's bits and WS_VISIBLE.
        const unsigned long frameStyle =
            description->style & ~static_cast<unsigned long>(DS_SETFONT | DS_FIXEDSYS | WS_VISIBLE);
        EXPECT_EQ(static_cast<unsigned long>(GetWindowLongW(dialog, GWL_STYLE)) & frameStyle, frameStyle);

        HWND child = GetWindow(dialog, GW_CHILD);
        for (const DialogControl& control : description->controls) {
            SCOPED_TRACE(std::string(control.caption) + " " + std::to_string(control.id));
            ASSERT_NE(child, nullptr);
            EXPECT_EQ(GetDlgCtrlID(child), control.id);
            wchar_t className[64] = {};
            GetClassNameW(child, className, 64);
            EXPECT_EQ(CompareStringOrdinal(className, -1, ClassOf(control.kind).c_str(), -1, TRUE), CSTR_EQUAL)
                << velior::Utf8FromWide(className);
            if (control.kind != ControlKind::ICON) {
                EXPECT_EQ(velior::Utf8FromWide(velior::win32::WindowText(child)), control.caption);
            }
            const unsigned long style = static_cast<unsigned long>(GetWindowLongW(child, GWL_STYLE));
            EXPECT_EQ(style & KeptStyle(control), KeptStyle(control));
            EXPECT_EQ(static_cast<unsigned long>(GetWindowLongW(child, GWL_EXSTYLE)) & control.exStyle,
                      control.exStyle);
            RECT place{};
            GetWindowRect(child, &place);
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
            const RECT described_place = InDialogUnits(dialog, control.box);
            EXPECT_EQ(place.left, described_place.left);
            EXPECT_EQ(place.top, described_place.top);
            // An icon takes the icon's size, a drop-down list its closed box's height.
            if (control.kind != ControlKind::ICON) {
                EXPECT_EQ(place.right, described_place.right);
            }
            if (control.kind != ControlKind::ICON && control.kind != ControlKind::COMBOBOX) {
                EXPECT_EQ(place.bottom, described_place.bottom);
            }
            child = GetWindow(child, GW_HWNDNEXT);
        }
        EXPECT_EQ(child, nullptr);
        DestroyWindow(dialog);
    }
}

}  // namespace
