#pragma once
// The style bits and standard control numbers of Windows dialog templates that the dialog
// descriptions (dialogs/) use, with the values Windows gives them: under Windows the system's own,
// elsewhere (where the Qt windows read the same descriptions) the same values defined here.

#ifdef _WIN32

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

#else

// The control numbers, as macros like those of resource_ids.h.
#define IDC_STATIC (-1)
#define IDOK 1
#define IDCANCEL 2

namespace velior {

inline constexpr unsigned long WS_POPUP = 0x80000000UL;
inline constexpr unsigned long WS_VISIBLE = 0x10000000UL;
inline constexpr unsigned long WS_CAPTION = 0x00C00000UL;
inline constexpr unsigned long WS_BORDER = 0x00800000UL;
inline constexpr unsigned long WS_VSCROLL = 0x00200000UL;
inline constexpr unsigned long WS_SYSMENU = 0x00080000UL;
inline constexpr unsigned long WS_GROUP = 0x00020000UL;
inline constexpr unsigned long WS_MINIMIZEBOX = 0x00020000UL;
inline constexpr unsigned long WS_TABSTOP = 0x00010000UL;
inline constexpr unsigned long WS_EX_APPWINDOW = 0x00040000UL;
inline constexpr unsigned long WS_EX_STATICEDGE = 0x00020000UL;

inline constexpr unsigned long DS_SETFONT = 0x40;
inline constexpr unsigned long DS_MODALFRAME = 0x80;
inline constexpr unsigned long DS_FIXEDSYS = 0x08;

inline constexpr unsigned long SS_CENTER = 0x01;
inline constexpr unsigned long SS_NOPREFIX = 0x80;
inline constexpr unsigned long SS_CENTERIMAGE = 0x200;

inline constexpr unsigned long BS_AUTOCHECKBOX = 0x03;
inline constexpr unsigned long BS_AUTORADIOBUTTON = 0x09;
inline constexpr unsigned long BS_LEFTTEXT = 0x20;
inline constexpr unsigned long BS_MULTILINE = 0x2000;

inline constexpr unsigned long ES_CENTER = 0x01;
inline constexpr unsigned long ES_AUTOHSCROLL = 0x80;
inline constexpr unsigned long ES_READONLY = 0x800;

inline constexpr unsigned long CBS_DROPDOWNLIST = 0x03;

inline constexpr unsigned long TBS_HORZ = 0x00;
inline constexpr unsigned long TBS_VERT = 0x02;
inline constexpr unsigned long TBS_BOTH = 0x08;
inline constexpr unsigned long TBS_NOTICKS = 0x10;

inline constexpr unsigned long PBS_SMOOTH = 0x01;

}  // namespace velior

#endif
