// The Win32 write dialog's port list: the ports Windows lists, each said for what it is, first; and
// a port that comes or goes while the dialog is open, told by WM_DEVICECHANGE.

#include <gtest/gtest.h>
#include <windows.h>
// after windows.h, whose types they use
#include <commctrl.h>
#include <dbt.h>

#include "platform/port_description.h"
#include "platform/text_win32.h"
#include "res/resource_ids.h"
#include "win32/save_ecr_logo_dlg.h"
#include "win32_test_support.h"

namespace {

using namespace velior::test;

// Registers a made-up serial port in the registry while the write dialog is open and checks how
// the dialog's port list follows it. The test opens the dialog with COM42 absent and chosen, adds
// the port, sends WM_DEVICECHANGE, then removes it and sends the message again. The dialog learns
// of a change only from that message, so each registry change must come before it.
constexpr wchar_t kSerialComm[] = L"HARDWARE\\DEVICEMAP\\SERIALCOMM";
constexpr wchar_t kAddedDevice[] = L"\\Device\\VeliorTestPort";
constexpr wchar_t kAddedName[] = L"COM42";

velior::WriteOffer LogoWrite()
{
    velior::LogoArea area(velior::kLogoAreaWidth, 3);
    for (int y = 0; y < 3; ++y) area.SetBlack(y, y);
    return velior::OfferWrite(area, velior::EcrModel::QS480B, velior::LogoPlacement::BETWEEN_RECEIPTS);
}

std::wstring Entry(HWND dialog, LRESULT index)
{
    const HWND list = GetDlgItem(dialog, IDC_PORT_LIST);
    // CB_GETLBTEXTLEN leaves out the final null that CB_GETLBTEXT writes, hence one character more
    // here and the resize to the returned length afterwards. The index must name an existing
    // entry.
    std::wstring text(static_cast<std::size_t>(SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0)) + 1,
                      L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

// A port in Windows' own list of serial ports while it lives, as a driver adds one.
class AddedPort {
public:
    AddedPort()
    {
        EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSerialComm, 0, nullptr, REG_OPTION_VOLATILE, KEY_SET_VALUE,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // The size is in bytes and takes in the final null: six characters of COM42, 12 bytes.
        EXPECT_EQ(
            RegSetValueExW(key, kAddedDevice, 0, REG_SZ, reinterpret_cast<const BYTE*>(kAddedName), sizeof kAddedName),
            ERROR_SUCCESS);
    }
    ~AddedPort() { Remove(); }
    void Remove()
    {
        // Runs twice in the test, once by call and once from the destructor, so a null key marks
        // the work as done. Only the value goes; the key stays for the other ports.
        if (key == nullptr) return;
        RegDeleteValueW(key, kAddedDevice);
        RegCloseKey(key);
        key = nullptr;
    }

private:
    HKEY key = nullptr;
};

TEST(PortListWin32, PortsPresentFirstAndFollowedWhileOpen)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    const std::vector<velior::PortDescription> present = velior::DescribedPorts();
    velior::win32::WindowServices services;
    velior::win32::CSaveECRLogoDlg dialog(LogoWrite(), services);
    const HWND window = dialog.Create(nullptr);
    ASSERT_NE(window, nullptr);
    // The count is 99 with COM42 absent and with it present: a port that arrives moves up the list
    // and adds no entry.
    EXPECT_EQ(SendDlgItemMessageW(window, IDC_PORT_LIST, CB_GETCOUNT, 0, 0), 99);
    for (std::size_t i = 0; i < present.size(); ++i)
        EXPECT_EQ(Entry(window, static_cast<LRESULT>(i)), velior::WideFromUtf8(velior::PortEntryText(present[i])));
    SelectListItem(window, IDC_PORT_LIST, static_cast<int>(PortEntry(window, L"COM42")));
    // Entries count from 0: with two ports present, they take 0 and 1 and COM42 comes at 2.
    const auto at = static_cast<LRESULT>(present.size());  // where COM42 comes when it is there

    AddedPort added;
    // Sent, not posted, so the dialog has handled the change before the next check reads the list.
    SendMessageW(window, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    EXPECT_EQ(Entry(window, at), L"COM42 — виртуальный порт");
    EXPECT_EQ(SendDlgItemMessageW(window, IDC_PORT_LIST, CB_GETCURSEL, 0, 0), at) << "COM42 stays chosen";
    EXPECT_EQ(SendDlgItemMessageW(window, IDC_PORT_LIST, CB_GETCOUNT, 0, 0), 99);

    added.Remove();
    SendMessageW(window, WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, 0);
    EXPECT_NE(Entry(window, at), L"COM42 — виртуальный порт");
    EXPECT_EQ(PortOfEntry(Entry(window, SendDlgItemMessageW(window, IDC_PORT_LIST, CB_GETCURSEL, 0, 0))), L"COM42");
}

}  // namespace
