// The Win32 window's "Язык / Мова / Language" entry of the system menu: each language by its own
// name, a choice showing every text of the open window in it at once (the captions, the halftone
// list, the menu's entries) and remembered; the About box opened after it speaks it too.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lang/translate.h"
#include "picture/halftone_names.h"
#include "platform/text_win32.h"
#include "res/dialog_templates.h"
#include "res/resource_ids.h"
#include "res/strings.h"
#include "support/memory_store.h"
#include "win32/velior_dlg.h"
#include "win32_test_support.h"
#include "window/window_language.h"

namespace {

using velior::Language;
using velior::win32::CVeliorDlg;
using velior::win32::WindowText;
using namespace velior::test;

// Reads by position, because the language entry opens a submenu and has no command id to look it
// up by. The UTF-8 result compares directly with the literals and translations.
std::string MenuText(HMENU menu, UINT position)
{
    wchar_t text[128] = {};
    GetMenuStringW(menu, position, text, 128, MF_BYPOSITION);
    return velior::Utf8FromWide(text);
}

// Gives each test a fresh main window over an in-memory settings store, scripted prompts and an
// empty picture shelf.
class WindowLanguageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The common control classes have to be registered before Create, or a dialog holding such
        // a control fails to open.
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        velior::win32::WindowServices services{&prompts, shelf.Decoder()};
        services.settings = &store;
        dialog = std::make_unique<CVeliorDlg>(services);
        window = dialog->Create(nullptr);
        ASSERT_NE(window, nullptr) << "error " << GetLastError();
    }
    // The language is set outside the window and outlives it, so it is put back to Russian for the
    // next test.
    void TearDown() override { velior::SetLanguage(Language::RUSSIAN); }

    // The program's entries at the system menu's end: "Сохранить логотип...", the languages, About.
    HMENU SystemMenu() const { return GetSystemMenu(window, FALSE); }
    // Counts from the end, as the system's own entries come first: with 10 entries the submenu is
    // at position 8, between saving the logo at 7 and About at 9.
    HMENU LanguageMenu() const
    {
        const HMENU menu = SystemMenu();
        return GetSubMenu(menu, GetMenuItemCount(menu) - 2);
    }

    // Every text of the window's controls, its halftone list and its menu entries, but the language
    // entry's (its title is in all three languages, its items each in its own).
    std::vector<std::string> Texts() const
    {
        // The order matters to callers that index from the end: window caption, child controls,
        // halftone items, then the save and About entries as the last two.
        std::vector<std::string> texts{velior::Utf8FromWide(WindowText(window))};
        for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
            texts.push_back(velior::Utf8FromWide(WindowText(child)));
        const HWND list = GetDlgItem(window, IDC_HALFTONE_LIST);
        for (int i = 0; i < SendMessageW(list, CB_GETCOUNT, 0, 0); ++i) {
            wchar_t item[128] = {};
            // CB_GETLBTEXT takes no buffer size, so an item must fit in 127 characters and its
            // terminator.
            SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
            texts.push_back(velior::Utf8FromWide(item));
        }
        const HMENU menu = SystemMenu();
        const int count = GetMenuItemCount(menu);
        texts.push_back(MenuText(menu, static_cast<UINT>(count - 3)));
        texts.push_back(MenuText(menu, static_cast<UINT>(count - 1)));
        return texts;
    }

    // Declared before dialog, so these three are destroyed after it: the window's services point
    // to the store and the prompts, and the decoder holds the shelf's address.
    velior::test::MemoryStore store;
    ScriptedPrompts prompts;
    PictureShelf shelf;
    std::unique_ptr<CVeliorDlg> dialog;
    HWND window = nullptr;
};

TEST_F(WindowLanguageTest, TheSystemMenuOffersEachLanguageByItsOwnName)
{
    const HMENU menu = SystemMenu();
    const int count = GetMenuItemCount(menu);
    // The checks below reach back to count - 4, which a shorter menu would make negative.
    ASSERT_GE(count, 4);
    EXPECT_EQ(GetMenuState(menu, static_cast<UINT>(count - 4), MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    EXPECT_EQ(GetMenuItemID(menu, count - 3), static_cast<UINT>(IDM_SAVE_LOGO));
    EXPECT_EQ(MenuText(menu, static_cast<UINT>(count - 2)), "Язык / Мова / Language");
    EXPECT_EQ(GetMenuItemID(menu, count - 1), static_cast<UINT>(IDM_ABOUTBOX));
    const HMENU languages = LanguageMenu();
    ASSERT_NE(languages, nullptr);
    ASSERT_EQ(GetMenuItemCount(languages), 3);
    const UINT ids[] = {IDM_LANGUAGE_RUSSIAN, IDM_LANGUAGE_UKRAINIAN, IDM_LANGUAGE_ENGLISH};
    const char* names[] = {"Русский", "Українська", "English"};
    for (UINT i = 0; i < 3; ++i) {
        EXPECT_EQ(GetMenuItemID(languages, static_cast<int>(i)), ids[i]);
        EXPECT_EQ(MenuText(languages, i), names[i]);
    }
    // No language was chosen or stored in this test, and the window starts in Russian.
    EXPECT_EQ(GetMenuState(languages, IDM_LANGUAGE_RUSSIAN, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
}

TEST_F(WindowLanguageTest, AChoiceShowsEveryTextInItAtOnceAndIsRemembered)
{
    // An item other than the first is selected, so that a list losing its selection while its
    // texts are replaced would show.
    SelectListItem(window, IDC_HALFTONE_LIST, 2);
    struct Case {
        UINT command;
        UINT message;  // the system menu's command, or the same id as a plain command
        Language language;
        const char* code;
    };
    // Russian comes last because the window starts in it: each step is then a real change of
    // language.
    const Case cases[] = {
        {IDM_LANGUAGE_ENGLISH, WM_SYSCOMMAND, Language::ENGLISH, "en"},
        {IDM_LANGUAGE_UKRAINIAN, WM_COMMAND, Language::UKRAINIAN, "uk"},
        {IDM_LANGUAGE_RUSSIAN, WM_SYSCOMMAND, Language::RUSSIAN, "ru"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        SendMessageW(window, c.message, c.command, 0);
        EXPECT_EQ(store.values.at("Language"), Stored(std::string(c.code)));
        EXPECT_EQ(GetMenuState(LanguageMenu(), c.command, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);

        EXPECT_EQ(WindowText(window), L"Velior");
        // The children come in the order of the template's controls, so both are walked side by
        // side. The child advances past skipped controls too, or the pairs would shift.
        HWND child = GetWindow(window, GW_CHILD);
        for (const velior::DialogControl& control : velior::kMainWindow.controls) {
            ASSERT_NE(child, nullptr);
            if (*control.caption != '\0' && control.kind != velior::ControlKind::ICON) {
                EXPECT_EQ(velior::Utf8FromWide(WindowText(child)), velior::TrIn(c.language, control.caption))
                    << control.caption;
            }
            child = GetWindow(child, GW_HWNDNEXT);
        }
        const std::vector<std::string> texts = Texts();
        // Counts back over the two menu entries and the list: with 20 texts and 3 halftone names
        // it starts at 15, leaving 18 and 19 for the entries.
        const std::size_t listStart = texts.size() - 2 - velior::kHalftoneNames.size();
        for (std::size_t i = 0; i < velior::kHalftoneNames.size(); ++i)
            EXPECT_EQ(texts[listStart + i], velior::TrIn(c.language, velior::kHalftoneNames[i].label.data()));
        EXPECT_EQ(SendDlgItemMessageW(window, IDC_HALFTONE_LIST, CB_GETCURSEL, 0, 0), 2);
        EXPECT_EQ(texts[texts.size() - 2], velior::TrIn(c.language, velior::strings::kSaveLogoEntry));
        EXPECT_EQ(texts.back(), velior::TrIn(c.language, velior::strings::kAboutEntry));
    }
}

// In English no word of Russian or Ukrainian is left in the window or in the About box.
TEST_F(WindowLanguageTest, EnglishLeavesNoCyrillicText)
{
    SendMessageW(window, WM_SYSCOMMAND, IDM_LANGUAGE_ENGLISH, 0);
    const auto cyrillic = [](const std::wstring& text) {
        for (const wchar_t c : text) {
            if (c >= 0x0400 && c <= 0x04FF) return true;
        }
        return false;
    };
    for (const std::string& text : Texts()) EXPECT_FALSE(cyrillic(velior::WideFromUtf8(text))) << text;

    // The texts are copied inside the callback and checked later, since the box's windows are gone
    // once it is closed.
    std::vector<std::wstring> about;
    const bool opened = WithModalDialog(
        L"About Velior",
        [&](HWND box) {
            about.push_back(WindowText(box));
            for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
                about.push_back(WindowText(child));
            // Ends the box; until then the SendMessageW that opened it does not return.
            SendMessageW(box, WM_COMMAND, IDOK, 0);
        },
        [&] { SendMessageW(window, WM_SYSCOMMAND, IDM_ABOUTBOX, 0); });
    ASSERT_TRUE(opened);
    // The box's caption and its four child controls, so about[3] below is the third control.
    EXPECT_EQ(about.size(), 5u);
    for (const std::wstring& text : about) EXPECT_FALSE(cyrillic(text)) << velior::Utf8FromWide(text);
    EXPECT_EQ(about[3], L"Logo for the QS-480A ECR");
}

}  // namespace
