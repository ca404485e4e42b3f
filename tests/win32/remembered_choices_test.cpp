// What the Win32 windows remember, in the registry of the test's Wine prefix: the key
// HKEY_CURRENT_USER\Software\Velior itself, moved aside before each test and put back after it.
// A table of values as a user or another program may leave them (good, missing, out of range, of
// the wrong type, huge) against what the main window and the write dialog show; then a write on
// the harness's port to the simulated register (number 05 at 19200,
// tests/support/wine/with_register.sh), and a new window that opens where the first one left off.
// Without the harness's port the tests skip.

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <optional>
#include <vector>

#include "picture/halftone_names.h"
#include "platform/port_names.h"
#include "platform/text_win32.h"
#include "res/resource_ids.h"
#include "res/strings.h"
#include "settings/remembered_choices.h"
#include "support/temp_folder.h"
#include "settings/registry_store.h"
#include "win32/save_ecr_logo_dlg.h"
#include "win32/velior_dlg.h"
#include "win32_test_support.h"

namespace {

using namespace velior::test;
using velior::win32::Prompts;

// Checks the path of a choice from the registry to the windows and back. The fixture clears the
// settings key for each test, keeping the user's own under this second name meanwhile. Some tests
// write raw values with Store and look at what new windows make of them; another lets one window
// save its choices and opens the next on the result. The services struct is shared and holds
// pointers, so a test points its settings at a live RegistryStore before it creates a window.
constexpr wchar_t kSetAside[] = L"Software\\Velior (set aside by a test)";

// One registry value as another program may have left it: its type and raw bytes.
struct RawValue {
    const wchar_t* name;
    DWORD type;
    std::vector<BYTE> bytes;
};

RawValue Text(const wchar_t* name, const std::wstring& text, DWORD type = REG_SZ)
{
    // The final null is counted in, as programs normally store it: L"B" becomes 4 bytes. The
    // length comes from size(), so nulls inside the text and whatever follows them are kept too.
    const auto* begin = reinterpret_cast<const BYTE*>(text.c_str());
    return {name, type, std::vector<BYTE>(begin, begin + (text.size() + 1) * sizeof(wchar_t))};
}

RawValue Number(const wchar_t* name, DWORD number, DWORD type = REG_DWORD)
{
    // The four bytes in memory order, low byte first: 19200 is 0x4B00 and gives 00 4B 00 00. The
    // type is only a label on them, which lets a case store a good number under a wrong type.
    const auto* begin = reinterpret_cast<const BYTE*>(&number);
    return {name, type, std::vector<BYTE>(begin, begin + sizeof number)};
}

HKEY OpenSettingsKey()
{
    HKEY key = nullptr;
    // Creates the key when it is absent and opens it otherwise. The caller closes the handle.
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, velior::win32::kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    return key;
}

bool KeyExists(const wchar_t* subkey)
{
    HKEY key = nullptr;
    // A key that cannot be opened for reading counts as absent, whatever the reason.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// Copies HKCU\from to HKCU\to (made new) and removes HKCU\from.
void MoveKey(const wchar_t* from, const wchar_t* to)
{
    HKEY source = nullptr;
    HKEY target = nullptr;
    // A failed assertion leaves this function at once, so the source is not deleted when either
    // key could not be opened.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, from, 0, KEY_READ, &source), ERROR_SUCCESS);
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, to, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &target, nullptr),
              ERROR_SUCCESS);
    // With no subkey named, the values and subkeys of the source itself are copied.
    EXPECT_EQ(RegCopyTreeW(source, nullptr, target), ERROR_SUCCESS);
    RegCloseKey(source);
    RegCloseKey(target);
    EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, from), ERROR_SUCCESS);
}

std::wstring ListText(HWND dialog, int id)
{
    const HWND list = GetDlgItem(dialog, id);
    // The list must have a selection: with none, CB_GETCURSEL gives -1, which is no entry to read.
    const auto chosen = static_cast<WPARAM>(SendMessageW(list, CB_GETCURSEL, 0, 0));
    std::wstring text(static_cast<std::size_t>(SendMessageW(list, CB_GETLBTEXTLEN, chosen, 0)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(SendMessageW(list, CB_GETLBTEXT, chosen, reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

velior::WriteOffer SmallLogo()
{
    // One dot in two rows is enough: this offer only serves to open the write dialog, and nothing
    // is written from it.
    velior::LogoArea area(velior::kLogoAreaWidth, 2);
    area.SetBlack(0, 0);
    return velior::OfferWrite(area, velior::EcrModel::QS480A, velior::LogoPlacement::BETWEEN_RECEIPTS);
}

// What the two windows show of the remembered choices.
struct Shown {
    // The defaults are what the windows show with nothing stored, so an expectation starts from
    // them and changes only what its case affects.
    std::wstring port = L"COM1";
    std::wstring speed = L"4800";
    std::wstring number = L"01";
    int model = IDC_MODEL_A;
    int placement = IDC_BETWEEN_RECEIPTS;
    bool keepProportions = false;
    bool centred = false;
    bool negative = false;
    velior::Halftone halftone = velior::Halftone::NONE;
    std::wstring folder;  // where the open-file dialog starts; empty: the system's choice
};

class RememberedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* harnessPort = std::getenv("VELIOR_TEST_COM");
        // Skips before anything in the registry is touched. GoogleTest still calls TearDown after
        // a skip, and there the empty port tells that nothing was moved.
        if (harnessPort == nullptr)
            GTEST_SKIP() << "runs under tests/support/wine/with_register.sh, which names the port";
        port = velior::WideFromUtf8(harnessPort);
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        ASSERT_FALSE(KeyExists(kSetAside)) << "left by an earlier run: look at it before it is lost";
        // Remembered for TearDown: a user who had no settings key must not end up with one.
        setAside = KeyExists(velior::win32::kSettingsKey);
        if (setAside) MoveKey(velior::win32::kSettingsKey, kSetAside);
        services.prompts = &prompts;
        // The real decoder, so a picture chosen in these tests has to be a file on disk.
        services.decode = velior::DecodePicture;
        services.write.wakeUpFlag = &wakeUpFlag;
    }
    void TearDown() override
    {
        if (port.empty()) return;
        // The test's key has to go before the user's is moved back: MoveKey opens an existing
        // target as it is, and values left by the test would mix with the restored ones.
        RegDeleteTreeW(HKEY_CURRENT_USER, velior::win32::kSettingsKey);
        if (setAside) MoveKey(kSetAside, velior::win32::kSettingsKey);
    }

    void Store(const std::vector<RawValue>& values)
    {
        // Removes what the case before left, so a value missing from the list is truly missing in
        // the registry. The result is not checked, since there may be no key yet.
        RegDeleteTreeW(HKEY_CURRENT_USER, velior::win32::kSettingsKey);
        const HKEY key = OpenSettingsKey();
        // The bytes go in with exactly the length given; the registry adds no final null to a text
        // that lacks one.
        for (const RawValue& value : values)
            EXPECT_EQ(RegSetValueExW(key, value.name, 0, value.type, value.bytes.data(),
                                     static_cast<DWORD>(value.bytes.size())),
                      ERROR_SUCCESS);
        RegCloseKey(key);
    }

    // Opens a main window and a write dialog on the registry and compares what they show.
    void ExpectShown(const Shown& expected)
    {
        // Declared before both windows, so it is destroyed after them and the pointer in services
        // holds for as long as they live.
        velior::win32::RegistryStore store;
        services.settings = &store;
        velior::win32::CVeliorDlg window(services);
        const HWND main = window.Create(nullptr);
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(IsChecked(main, expected.model));
        EXPECT_TRUE(IsChecked(main, expected.placement));
        EXPECT_EQ(IsChecked(main, IDC_KEEP_PROPORTIONS), expected.keepProportions);
        EXPECT_EQ(IsChecked(main, IDC_CENTRED), expected.centred);
        EXPECT_EQ(IsChecked(main, IDC_NEGATIVE), expected.negative);
        // The list is compared by index; HalftoneEntry turns the method into its place in the
        // list.
        EXPECT_EQ(SendDlgItemMessageW(main, IDC_HALFTONE_LIST, CB_GETCURSEL, 0, 0),
                  static_cast<LRESULT>(velior::HalftoneEntry(expected.halftone)));
        // The controls pass what they show on to the preview.
        const velior::LogoPreview& preview = window.Preview();
        EXPECT_EQ(preview.KeepsProportions(), expected.keepProportions);
        EXPECT_EQ(preview.Centred(), expected.centred);
        EXPECT_EQ(preview.Negative(), expected.negative);
        EXPECT_EQ(preview.HalftoneMethod(), expected.halftone);
        prompts.paths.clear();  // cancelled: only where it started is of interest
        // The scripted prompt notes the folder it was offered even though no file is chosen.
        Click(main, IDC_CHOOSE_PICTURE);
        EXPECT_EQ(prompts.folderOffered, expected.folder);

        velior::win32::CSaveECRLogoDlg dialog(SmallLogo(), services);
        const HWND write = dialog.Create(main);
        ASSERT_NE(write, nullptr);
        EXPECT_EQ(ListText(write, IDC_PORT_LIST), expected.port);
        EXPECT_EQ(ListText(write, IDC_SPEED_LIST), expected.speed);
        EXPECT_EQ(ListText(write, IDC_ECR_NUMBER_LIST), expected.number);
    }

    std::wstring port;
    bool setAside = false;
    ScriptedPrompts prompts;
    velior::WakeUpFlag wakeUpFlag;
    velior::win32::WindowServices services;
    // The name is not ASCII, so the stored folder also has to survive the conversions between
    // UTF-8 and UTF-16.
    TempFolder pictures{"запомненное"};
};

using OnRememberingRegister = RememberedTest;

TEST_F(OnRememberingRegister, StoredValuesAgainstWhatTheWindowsShow)
{
    const std::wstring folder = velior::WideFromUtf8(pictures.Utf8(""));
    const Shown firstRun;
    Shown everything;
    everything.port = port;
    everything.speed = L"19200";
    everything.number = L"05";
    everything.model = IDC_MODEL_B;
    everything.placement = IDC_AFTER_ADVERTISING;
    everything.keepProportions = everything.centred = everything.negative = true;
    everything.halftone = velior::Halftone::ATKINSON;
    everything.folder = folder;
    // A port name that is well formed but absent is treated unlike an unusable one: COM77 leads to
    // the first port present, COM100 to COM1 as on the first run.
    Shown goneToFirst = firstRun;
    goneToFirst.port = velior::WideFromUtf8(velior::PresentPortNames().front());
    // If COM77 itself were the first port present, the case would pass without any fallback.
    ASSERT_NE(goneToFirst.port, L"COM77");
    // What two badly ended texts must still give: B for the model, and for the halftone the part
    // before the first null, fs.
    Shown foreignTexts = firstRun;
    foreignTexts.model = IDC_MODEL_B;
    foreignTexts.halftone = velior::Halftone::FLOYD_STEINBERG;

    // 1,048,576 characters, 2 MiB as UTF-16. In the cases it follows a good port and a good
    // folder, so a reader that cut the text short could take the start for a valid value.
    const std::wstring huge(1 << 20, L'x');
    // Two bytes are one UTF-16 character, B, and the value ends there: a reader has to go by the
    // stored length.
    RawValue modelWithoutEnd{L"Model", REG_SZ, {'B', 0}};  // no '\0' after the text
    // The length 10 is given because a string built from the pointer alone would stop at the null
    // after fs. With the final null that Text adds, 22 bytes are stored.
    RawValue halftoneWithMore = Text(L"Halftone", std::wstring(L"fs\0ordered", 10));
    struct Case {
        const char* name;
        std::vector<RawValue> values;
        Shown shown;
    };
    // Near misses matter most here: speed 19201 is one off a good one, and 2 is no yes or no. In
    // the case of wrong types, much of the data would be good under the right type, such as the
    // port's text, so the type alone has to rule it out. The windows must then look as on the
    // first run.
    const std::vector<Case> cases = {
        {"nothing stored: the first run", {}, firstRun},
        {"good values",
         {Text(L"Port", port), Number(L"Speed", 19200), Number(L"EcrNumber", 5), Text(L"Model", L"B"),
          Number(L"Placement", 3), Number(L"KeepProportions", 1), Number(L"Centred", 1), Number(L"Negative", 1),
          Text(L"Halftone", L"atkinson"), Text(L"PictureFolder", folder)},
         everything},
        {"a port no longer present: the first port present", {Text(L"Port", L"COM77")}, goneToFirst},
        {"out of range",
         {Text(L"Port", L"COM100"), Number(L"Speed", 19201), Number(L"EcrNumber", 100), Text(L"Model", L"C"),
          Number(L"Placement", 0), Number(L"KeepProportions", 2), Text(L"Halftone", L"spiral"),
          Text(L"PictureFolder", folder + L"нет такой"), Number(L"WindowX", 0x7fffffff), Number(L"WindowY", 0)},
         firstRun},
        {"of the wrong type",
         {Text(L"Port", port, REG_EXPAND_SZ),
          Number(L"Speed", 19200, REG_BINARY),
          Text(L"EcrNumber", L"5"),
          Number(L"Model", 1),
          Number(L"Centred", 1, REG_DWORD_BIG_ENDIAN),
          {L"Negative", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}},
          Text(L"Halftone", L"fs", REG_MULTI_SZ),
          Text(L"PictureFolder", folder, REG_BINARY)},
         firstRun},
        {"a binary value longer than a DWORD", {{L"Speed", REG_BINARY, std::vector<BYTE>(64, 0x4B)}}, firstRun},
        {"huge texts",
         {Text(L"Port", port + huge), Text(L"PictureFolder", folder + huge), Text(L"Model", huge)},
         firstRun},
        {"texts written without their end, or with more after it", {modelWithoutEnd, halftoneWithMore}, foreignTexts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Store replaces the whole key, so the cases do not depend on their order.
        Store(c.values);
        ExpectShown(c.shown);
    }
}

// A write on the harness's port at 19200 to number 05 with QS-480B through the main window; a new
// window then shows all of it, the picture's folder and the window's position.
TEST_F(OnRememberingRegister, WhatAWindowChoseANewWindowShows)
{
    WriteBmp(pictures.PathOf("логотип.bmp"), BandedPicture(400, 300));
    {
        // This block ends the first window and its store before another is opened, so the registry
        // is the only way its choices can reach the next.
        velior::win32::RegistryStore store;
        services.settings = &store;
        velior::win32::CVeliorDlg dialog(services);
        const HWND window = dialog.Create(nullptr);
        ASSERT_NE(window, nullptr);
        // SWP_NOSIZE makes the two zeros ignored: the window moves to 37, 45 and keeps its size.
        SetWindowPos(window, nullptr, 37, 45, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        // Queued before the click, because the prompt asks for its path while the click is being
        // handled.
        prompts.paths.push_back(velior::WideFromUtf8(pictures.Utf8("логотип.bmp")));
        Click(window, IDC_CHOOSE_PICTURE);
        ASSERT_TRUE(dialog.Preview().HasBlackAndWhite());
        // The height is moved off its full value and is back at it in the window opened at the
        // end, which shows that it is not carried over.
        DragTrackbar(window, IDC_HEIGHT_SLIDER, 4);
        DragTrackbar(window, IDC_THRESHOLD_SLIDER, 40);  // not remembered
        Click(window, IDC_MODEL_B);
        Click(window, IDC_AFTER_HEADER);
        Click(window, IDC_CENTRED);
        SelectListItem(window, IDC_HALFTONE_LIST, static_cast<int>(velior::HalftoneEntry(velior::Halftone::ORDERED)));

        prompts.answers.push_back(IDYES);  // the Z-report question
        // The dialog stays open after a successful write, and the click that opened it returns
        // only when it ends, so this closes it. The command is posted so that the message prompt
        // can return first.
        prompts.afterMessage = [&](HWND owner, const ScriptedPrompts::Message& message) {
            if (message.text == Prompts::LoadText(IDS_WRITE_SUCCEEDED)) PostMessageW(owner, WM_COMMAND, IDCANCEL, 0);
        };
        const bool opened = WithModalDialog(
            L"Запись логотипа",
            [&](HWND write) {
                // Starting from -1 searches the whole list for an entry that begins with the text.
                // A selection made this way sends the dialog no CBN_SELCHANGE, so the write has to
                // take its choices from the lists themselves.
                SendDlgItemMessageW(write, IDC_PORT_LIST, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(port.c_str()));
                SendDlgItemMessageW(write, IDC_SPEED_LIST, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(L"19200"));
                SendDlgItemMessageW(write, IDC_ECR_NUMBER_LIST, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(L"05"));
                Click(write, IDC_WRITE);
            },
            [&] { Click(window, IDC_WRITE_TO_ECR); });
        ASSERT_TRUE(opened);
        // The Z-report question, then the success message. The count is checked first, since the
        // next line reads the second one.
        ASSERT_EQ(prompts.messages.size(), 2u);
        ASSERT_EQ(prompts.messages[1].text, Prompts::LoadText(IDS_WRITE_SUCCEEDED));
        prompts.afterMessage = nullptr;
        SendMessageW(window, WM_COMMAND, IDCANCEL, 0);  // the user closes the window
        EXPECT_EQ(dialog.Window(), nullptr);
    }

    // Keeping proportions and the negative were not touched above, so they stay at their defaults.
    Shown shown;
    shown.port = port;
    shown.speed = L"19200";
    shown.number = L"05";
    shown.model = IDC_MODEL_B;
    shown.placement = IDC_AFTER_HEADER;
    shown.centred = true;
    shown.halftone = velior::Halftone::ORDERED;
    shown.folder = velior::WideFromUtf8(pictures.Utf8(""));
    ExpectShown(shown);

    // ExpectShown does not look at the window's position or its sliders, so one more window is
    // opened for them.
    velior::win32::RegistryStore store;
    services.settings = &store;
    velior::win32::CVeliorDlg dialog(services);
    const HWND window = dialog.Create(nullptr);
    ASSERT_NE(window, nullptr);
    RECT frame;
    GetWindowRect(window, &frame);
    EXPECT_EQ(frame.left, 37);
    EXPECT_EQ(frame.top, 45);
    EXPECT_EQ(SendDlgItemMessageW(window, IDC_THRESHOLD_SLIDER, TBM_GETPOS, 0, 0), velior::kDefaultThreshold);
    EXPECT_EQ(SendDlgItemMessageW(window, IDC_HEIGHT_SLIDER, TBM_GETPOS, 0, 0), velior::kLogoAreaHeight);
    EXPECT_FALSE(dialog.Preview().HasPicture());
}

// A position whose title bar is on the screen but whose window would stand partly off it (saved at
// another DPI): the window comes up whole on that screen, against its far corner.
TEST_F(OnRememberingRegister, APositionPartlyOffTheScreenKeepsTheWindowWhole)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor));
    const RECT& work = monitor.rcWork;
    // On a work area of 1024 by 768 this stores 924, 750: a strip 100 wide and 18 high is on the
    // screen. The window must then move left and up until its right and bottom edges are at 1024
    // and 768.
    Store({Number(L"WindowX", static_cast<DWORD>(work.right - 100)),
           Number(L"WindowY", static_cast<DWORD>(work.bottom - 18))});
    velior::win32::RegistryStore store;
    services.settings = &store;
    velior::win32::CVeliorDlg dialog(services);
    const HWND window = dialog.Create(nullptr);
    ASSERT_NE(window, nullptr);
    RECT frame;
    GetWindowRect(window, &frame);
    EXPECT_EQ(std::make_pair(frame.right, frame.bottom), std::make_pair(work.right, work.bottom));
    // Together with the corner above, this shows that the whole window fits in the work area.
    EXPECT_GE(frame.left, work.left);
    EXPECT_GE(frame.top, work.top);
}

// A position off every screen (a screen since unplugged) gives the default placement: centred.
TEST_F(OnRememberingRegister, APositionOffEveryScreenIsCentredInstead)
{
    // A DWORD has no sign, so -5000 is stored as 4294962296 and has to be read back as a signed
    // number.
    Store({Number(L"WindowX", static_cast<DWORD>(-5000)), Number(L"WindowY", 100)});
    velior::win32::RegistryStore store;
    services.settings = &store;
    velior::win32::CVeliorDlg dialog(services);
    const HWND window = dialog.Create(nullptr);
    ASSERT_NE(window, nullptr);
    RECT frame;
    GetWindowRect(window, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor));
    const RECT& work = monitor.rcWork;
    // Halving whole numbers can drop half a pixel on either side, hence the tolerance of 1.
    EXPECT_NEAR((frame.left + frame.right) / 2, (work.left + work.right) / 2, 1);
    EXPECT_GE(frame.left, work.left);

    // A negative position on a screen left of the first comes back as it was stored.
    SendMessageW(window, WM_COMMAND, IDCANCEL, 0);
    velior::SaveWindowPosition(store, {-5000, 100});
    // Load gives back the very position for which the window above was centred instead: whether a
    // point is on a screen is not decided in loading.
    EXPECT_EQ(velior::RememberedChoices::Load(store).windowPosition, (velior::ScreenPoint{-5000, 100}));
}

}  // namespace
