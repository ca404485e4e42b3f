// Every caption of the three Win32 dialogs fits its box in each language, measured with the
// dialog's font (GetTextExtentPoint32) at 96 and 192 DPI: the template's "MS Shell Dlg" with
// DS_SHELLFONT is Tahoma, here Wine's own, and the dialog units are those Windows takes from the
// font at that DPI (the average width of the Latin letters, the height). The rooms the captions get
// are support/caption_room.h's, as in the Qt window's test; the halftone list's entries fit its
// closed box, and each dialog's title its title bar.

#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "lang/translate.h"
#include "picture/halftone_names.h"
#include "platform/text_win32.h"
#include "res/dialog_templates.h"
#include "support/caption_room.h"
#include "window/dialog_captions.h"

namespace {

using namespace velior;
using velior::test::CaptionRoom;

constexpr int kDialogFontPoints = 8;
constexpr wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

INT_PTR CALLBACK Quiet(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// The font a dialog of the program is given, as a description to make it at any size.
LOGFONTW DialogFont()
{
    const HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_ABOUTBOX), nullptr, Quiet, 0);
    EXPECT_NE(dialog, nullptr);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)), sizeof font, &font);
    DestroyWindow(dialog);
    // DS_SETFONT with DS_FIXEDSYS (DS_SHELLFONT) makes "MS Shell Dlg" the shell's dialog font,
    // which Windows draws in Tahoma; Wine reports the face by the name asked for.
    EXPECT_EQ(std::wstring(font.lfFaceName), L"MS Shell Dlg");
    wcscpy_s(font.lfFaceName, L"Tahoma");
    return font;
}

class FontAtDpi {
public:
    FontAtDpi(LOGFONTW description, int dpi) : dc(CreateCompatibleDC(nullptr))
    {
        description.lfHeight = -MulDiv(kDialogFontPoints, dpi, 72);
        font = CreateFontIndirectW(&description);
        previous = SelectObject(dc, font);
        SIZE letters{};
        GetTextExtentPoint32W(dc, kLetters, 52, &letters);
        baseX = (letters.cx / 26 + 1) / 2;
    }
    ~FontAtDpi()
    {
        SelectObject(dc, previous);
        DeleteObject(font);
        DeleteDC(dc);
    }
    FontAtDpi(const FontAtDpi&) = delete;
    FontAtDpi& operator=(const FontAtDpi&) = delete;

    std::wstring Face() const
    {
        wchar_t face[LF_FACESIZE] = {};
        GetTextFaceW(dc, LF_FACESIZE, face);
        return face;
    }
    int X(int units) const { return MulDiv(units, baseX, 4); }
    int Width(const std::string& text) const
    {
        const std::wstring wide = WideFromUtf8(text);
        SIZE size{};
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        return size.cx;
    }

private:
    HDC dc;
    HFONT font = nullptr;
    HGDIOBJ previous = nullptr;
    int baseX = 0;
};

TEST(CaptionLayoutTest, EveryCaptionFitsItsBoxInEachLanguageAt96And192Dpi)
{
    // Wine's Tahoma for this process alone: the test prefix need not have it installed.
    AddFontResourceExW(L"Z:\\usr\\share\\wine\\fonts\\tahoma.ttf", FR_PRIVATE, nullptr);
    const LOGFONTW description = DialogFont();
    for (const int dpi : {96, 192}) {
        const FontAtDpi font(description, dpi);
        ASSERT_EQ(font.Face(), L"Tahoma");
        const auto measure = [&](const std::string& text) { return font.Width(text); };
        for (const Language language : kLanguages) {
            SetLanguage(language);
            const std::string where = std::string(LanguageCode(language)) + " at " + std::to_string(dpi) + " DPI: ";
            for (const DialogTemplate* dialog : {&kAboutBox, &kMainWindow, &kWriteDialog}) {
                const std::string title = ShownCaption(dialog->caption);
                EXPECT_LE(measure(title), font.X(test::TitleRoom(*dialog))) << where << title;
                for (const DialogControl& control : dialog->controls) {
                    const std::optional<CaptionRoom> room = test::RoomOf(control);
                    if (!room) continue;
                    const std::string caption = ShownCaption(control.caption);
                    EXPECT_TRUE(test::FitsInLines(caption, room->lines, font.X(room->width), measure))
                        << where << caption << ": " << measure(caption) << " px in " << room->lines << " line(s) of "
                        << font.X(room->width) << " px";
                }
            }
            for (const DialogControl& control : kMainWindow.controls) {
                if (control.id != IDC_HALFTONE_LIST) continue;
                for (const HalftoneName& name : kHalftoneNames) {
                    const std::string entry = Tr(name.label.data());
                    EXPECT_LE(measure(entry), font.X(test::ListEntryRoom(control))) << where << entry;
                }
            }
        }
    }
    SetLanguage(Language::RUSSIAN);
}

}  // namespace
