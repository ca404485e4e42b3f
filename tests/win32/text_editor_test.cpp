// The text editor's wiring in the Win32 window, in-process under Wine, on a registry key of the
// test's own (the real store) and the installed fonts, among which the test registers DejaVu Sans
// for the user as a font installer does: "Текст..." opens it, each character typed in a line
// reaches the main window's preview as the dots velior-cli composes from the same text, each
// control reaches the model, and a new window after a restart shows the same choices and the same
// logo; the lists are in the language set. What the model does is tests/window/text_editor_model_test.cpp's.

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <set>
#include <vector>

#include "lang/translate.h"
#include "platform/text_win32.h"
#include "res/resource_ids.h"
#include "settings/registry_store.h"
#include "text/installed_fonts.h"
#include "res/dialog_templates.h"
#include "window/dialog_captions.h"
#include "win32/velior_dlg.h"
#include "win32_test_support.h"

namespace {

using namespace velior;
using namespace velior::test;

constexpr wchar_t kStoreKey[] = L"Software\\Velior (text editor test)";
constexpr wchar_t kFontsKey[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
constexpr wchar_t kFontValue[] = L"DejaVu Sans (text editor test) (TrueType)";
constexpr wchar_t kBoldFontValue[] = L"DejaVu Sans Bold (text editor test) (TrueType)";

void SetFontValue(const wchar_t* name, const std::wstring& file)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kFontsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const auto* bytes = reinterpret_cast<const BYTE*>(file.c_str());
    RegSetValueExW(key, name, 0, REG_SZ, bytes, static_cast<DWORD>((file.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

void RemoveFontValue(const wchar_t* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kFontsKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    RegDeleteValueW(key, name);
    RegCloseKey(key);
}

std::vector<std::uint8_t> Rows(const LogoArea& area)
{
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < kLogoAreaHeight; ++y) rows.insert(rows.end(), area.Row(y).begin(), area.Row(y).end());
    return rows;
}

// Characters typed into an edit box, one WM_CHAR each, as the keyboard's messages reach it.
void Type(HWND dialog, int id, const std::wstring& text)
{
    for (const wchar_t letter : text) SendDlgItemMessageW(dialog, id, WM_CHAR, letter, 0);
}

// The text as velior-cli composes it, with the installed font of that family.
LogoArea Composed(const TextLogoSettings& settings, const FontRequest& request, TextPosition position)
{
    std::string error;
    const std::optional<FontChoice> font = ChooseFont(request, InstalledFonts, &error);
    EXPECT_TRUE(font) << error;
    if (!font) return {};
    TextRasteriser rasteriser;
    TextLogo logo = rasteriser.Draw(*font, settings);
    EXPECT_EQ(logo.result, TextLogoResult::TEXT_DRAWN) << logo.message;
    return MakeTextOnlyLogo({std::move(logo.dots), position}, false);
}

class TextEditorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Before the program's first look at the fonts, which it then keeps.
        SetFontValue(kFontValue, L"Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSans.ttf");
        SetFontValue(kBoldFontValue, L"Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSans-Bold.ttf");
    }
    static void TearDownTestSuite()
    {
        RemoveFontValue(kFontValue);
        RemoveFontValue(kBoldFontValue);
    }
    void SetUp() override
    {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        RegDeleteTreeW(HKEY_CURRENT_USER, kStoreKey);
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kStoreKey); }

    // A main window on the store, made as the program makes it.
    std::unique_ptr<win32::CVeliorDlg> OpenWindow(SettingsStore& store)
    {
        win32::WindowServices services{&prompts};
        services.settings = &store;
        auto window = std::make_unique<win32::CVeliorDlg>(services);
        EXPECT_NE(window->Create(nullptr), nullptr) << "error " << GetLastError();
        return window;
    }

    // Runs `inside` on the editor that "Текст..." opens, then closes it; whether one opened.
    static bool InTextEditor(win32::CVeliorDlg& window, const std::function<void(HWND)>& inside)
    {
        return WithModalDialog(
            WideFromUtf8(ShownCaption(kTextEditor.caption)),
            [&](HWND editor) {
                inside(editor);
                Click(editor, IDCANCEL);
            },
            [&] { Click(window.Window(), IDC_TEXT); });
    }

    ScriptedPrompts prompts;
};

TEST_F(TextEditorTest, TypingALineChangesThePreviewAtEachCharacterAndTheChoicesComeBackAfterARestart)
{
    LogoArea written;
    {
        win32::RegistryStore store(kStoreKey);
        const std::unique_ptr<win32::CVeliorDlg> window = OpenWindow(store);
        EXPECT_FALSE(window->Preview().HasText());
        EXPECT_TRUE(InTextEditor(*window, [&](HWND editor) {
            EXPECT_EQ(WindowText(GetDlgItem(editor, IDC_FONT_LIST)), L"DejaVu Sans");
            std::set<std::vector<std::uint8_t>> logos;
            for (const wchar_t letter : std::wstring(L"Ромаш")) {
                Type(editor, IDC_TEXT_LINE1, std::wstring(1, letter));
                logos.insert(Rows(window->Preview().Area()));
            }
            EXPECT_EQ(logos.size(), 5u);
            Type(editor, IDC_TEXT_LINE2, L"вул. Франка, 5");
            // A size is passed on once it is one: "2" on the way to "24" leaves the box as typed.
            SetDlgItemInt(editor, IDC_TEXT_SIZE1, 2, FALSE);
            EXPECT_EQ(WindowText(GetDlgItem(editor, IDC_TEXT_SIZE1)), L"2");
            SetDlgItemInt(editor, IDC_TEXT_SIZE1, 24, FALSE);
            SelectListItem(editor, IDC_TEXT_ALIGN2, 2);
            Click(editor, IDC_BOLD);
            SetDlgItemInt(editor, IDC_LINE_SPACING, 3, FALSE);
            SetDlgItemInt(editor, IDC_FRAME, 1, FALSE);
            SelectListItem(editor, IDC_TEXT_POSITION, 2);
            EXPECT_EQ(WindowText(GetDlgItem(editor, IDC_TEXT_MESSAGE)), L"");
            TextLogoSettings settings;
            settings.lines = {{"Ромаш", 24, TextAlign::CENTRE}, {"вул. Франка, 5", 16, TextAlign::RIGHT}};
            settings.lineSpacing = 3;
            settings.frame = 1;
            EXPECT_EQ(window->Preview().Area(), Composed(settings, {"DejaVu Sans", true, false}, TextPosition::ALONE));
            // A letter the font lacks is said beneath; typed away, the text is whole again.
            Type(editor, IDC_TEXT_LINE3, L"漢");
            EXPECT_EQ(WindowText(GetDlgItem(editor, IDC_TEXT_MESSAGE)), L"В шрифте «DejaVu Sans» нет буквы «漢»");
            Type(editor, IDC_TEXT_LINE3, L"\b");
            EXPECT_EQ(WindowText(GetDlgItem(editor, IDC_TEXT_MESSAGE)), L"");
            // Enter in a line leaves the editor open, as in the main window. (The modal loop shows
            // the editor once it is idle: here it is shown at once.)
            ShowWindow(editor, SW_SHOW);
            FocusControl(editor, IDC_TEXT_LINE3);
            PressKey(editor, VK_RETURN);
            EXPECT_TRUE(IsWindowVisible(editor));
        }));
        written = window->Preview().Area();
        EXPECT_TRUE(window->Preview().HasText());
    }
    win32::RegistryStore store(kStoreKey);
    const std::unique_ptr<win32::CVeliorDlg> window = OpenWindow(store);
    EXPECT_EQ(window->Preview().Area(), written);
    EXPECT_TRUE(InTextEditor(*window, [&](HWND editor) {
        EXPECT_EQ(WindowText(GetDlgItem(editor, IDC_TEXT_LINE1)), L"Ромаш");
        EXPECT_EQ(WindowText(GetDlgItem(editor, IDC_TEXT_LINE2)), L"вул. Франка, 5");
        EXPECT_EQ(WindowText(GetDlgItem(editor, IDC_TEXT_SIZE1)), L"24");
        EXPECT_EQ(SendDlgItemMessageW(editor, IDC_TEXT_ALIGN2, CB_GETCURSEL, 0, 0), 2);
        EXPECT_TRUE(IsChecked(editor, IDC_BOLD));
        EXPECT_FALSE(IsChecked(editor, IDC_ITALIC));
        EXPECT_EQ(WindowText(GetDlgItem(editor, IDC_LINE_SPACING)), L"3");
        EXPECT_EQ(WindowText(GetDlgItem(editor, IDC_FRAME)), L"1");
        EXPECT_EQ(WindowText(GetDlgItem(editor, IDC_TEXT_POSITION)), L"Без рисунка");
        // Fit to width: the sizes are the model's to choose.
        Click(editor, IDC_FIT_TEXT);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(editor, IDC_TEXT_SIZE1)));
    }));
}

// The entries of drop-down list `id`.
std::vector<std::wstring> ListItems(HWND dialog, int id)
{
    std::vector<std::wstring> items;
    const auto count = SendDlgItemMessageW(dialog, id, CB_GETCOUNT, 0, 0);
    for (WPARAM i = 0; i < static_cast<WPARAM>(count); ++i) {
        std::wstring item(static_cast<std::size_t>(SendDlgItemMessageW(dialog, id, CB_GETLBTEXTLEN, i, 0)), L'\0');
        SendDlgItemMessageW(dialog, id, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
        items.push_back(item);
    }
    return items;
}

TEST_F(TextEditorTest, TheListsAreInTheLanguageSet)
{
    struct Case {
        Language language;
        std::vector<std::wstring> aligns;
        std::vector<std::wstring> positions;
        std::wstring title;
        std::wstring bold;
    };
    const Case cases[] = {
        {Language::UKRAINIAN,
         {L"По лівому краю", L"По центру", L"По правому краю"},
         {L"Над малюнком", L"Під малюнком", L"Без малюнка"},
         L"Текст логотипу",
         L"Напівжирний"},
        {Language::ENGLISH,
         {L"Left", L"Centred", L"Right"},
         {L"Above the picture", L"Below the picture", L"Without the picture"},
         L"Logo text",
         L"Bold"},
    };
    win32::RegistryStore store(kStoreKey);
    const std::unique_ptr<win32::CVeliorDlg> window = OpenWindow(store);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        SetLanguage(c.language);
        EXPECT_TRUE(InTextEditor(*window, [&](HWND editor) {
            EXPECT_EQ(ListItems(editor, IDC_TEXT_ALIGN6), c.aligns);
            EXPECT_EQ(ListItems(editor, IDC_TEXT_POSITION), c.positions);
            // The title and the captions too, from the dialog's description.
            wchar_t text[64] = {};
            GetWindowTextW(editor, text, 64);
            EXPECT_EQ(std::wstring(text), c.title);
            GetDlgItemTextW(editor, IDC_BOLD, text, 64);
            EXPECT_EQ(std::wstring(text), c.bold);
        }));
    }
    SetLanguage(Language::RUSSIAN);
}

}  // namespace
