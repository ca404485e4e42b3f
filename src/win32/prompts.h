#pragma once
// What the windows ask the user: message boxes and the open-file dialog. The program shows the
// system's own (Standard); tests answer them through a Prompts of their own. Every message box is
// captioned with the program's name, "Velior" (kProgramName), as the main window is.

#include <windows.h>

#include <span>
#include <string>

#include "picture/picture_filters.h"
#include "write/write_outcome.h"

namespace velior::win32 {

class Prompts {
public:
    virtual ~Prompts() = default;
    // A message box with text and MB_* type; the button that ended it (IDOK, IDYES, IDNO, ...).
    virtual int ShowMessage(HWND owner, const std::wstring& text, UINT type) = 0;
    // The open-file dialog with a filter of '|'-separated pairs, starting in startFolder (empty: the
    // system's choice); the full path of the chosen file, empty when the dialog ended in any way but OK.
    virtual std::wstring ChooseFileToOpen(HWND owner, const std::wstring& filter, const std::wstring& startFolder) = 0;
    // The save-file dialog, the same filter form, the first pair in force; a name typed without an
    // extension gets the chosen pair's. The full path, empty when the dialog ended in any way but OK.
    virtual std::wstring ChooseFileToSave(HWND owner, const std::wstring& filter) = 0;

    // The string table entry number `id` as a message box.
    int ShowMessage(HWND owner, UINT id, UINT type) { return ShowMessage(owner, LoadText(id), type); }

    static Prompts& Standard();
    static std::wstring LoadText(UINT id);  // empty when there is no such string
};

// The MB_ICON... of a severity.
UINT IconOf(Severity severity);

// A type list of the core's (picture_filters.h, window/main_window_model.h) as ChooseFileToOpen
// and ChooseFileToSave take it.
std::wstring FileFilter(std::span<const PictureFilter> filters);

}  // namespace velior::win32
