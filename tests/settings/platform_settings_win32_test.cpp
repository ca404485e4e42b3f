// The layers on Windows in the real registry of the test prefix: a policy key and a machine key
// under HKEY_LOCAL_MACHINE and the user's key under HKEY_CURRENT_USER, as Group Policy and an
// administrator's script leave them, each under a test key of its own (the program's own keys are
// those of platform_settings.h; other tests of the prefix read them).

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "settings/platform_settings.h"
#include "settings/remembered_choices.h"

namespace velior {
namespace {

// The process id keeps two runs at the same time from overwriting or deleting each other's keys.
const std::wstring kTestRoot = L"Software\\VeliorLayersTest" + std::to_wstring(GetCurrentProcessId());

// The number decides the type: {L"Speed", L"", 19200} is written as a REG_DWORD and its text is
// ignored, while {L"Speed", L"19200", std::nullopt} is written as a string.
struct Value {
    std::wstring name;
    std::wstring text;  // REG_SZ when number is absent
    std::optional<DWORD> number;
};

// Replaces the whole key, so nothing from an earlier row stays behind, and an empty list leaves no
// key at all. A failed ASSERT ends this helper but not the test that called it.
void SetValues(HKEY root, const std::wstring& subkey, const std::vector<Value>& values)
{
    // The result is not checked because the key is usually missing the first time.
    RegDeleteTreeW(root, subkey.c_str());
    if (values.empty()) return;
    HKEY key = nullptr;
    // Creating a key under HKEY_LOCAL_MACHINE needs administrator rights, and without them the
    // assertion fails here. The flag selects the 64-bit view of the registry, the same one the
    // save test reads back.
    ASSERT_EQ(RegCreateKeyExW(root, subkey.c_str(), 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    for (const Value& v : values) {
        // A string's size is given in bytes and includes its closing NUL, so L"B" is stored as (1
        // + 1) * 2 = 4 bytes.
        if (v.number)
            RegSetValueExW(key, v.name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*v.number), sizeof(DWORD));
        else
            RegSetValueExW(key, v.name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(v.text.c_str()),
                           static_cast<DWORD>((v.text.size() + 1) * sizeof(wchar_t)));
    }
    RegCloseKey(key);
}

class PlatformSettingsWin32Test : public ::testing::Test {
protected:
    // Runs even when an assertion has ended the test early, so the test root does not outlive it
    // in either hive.
    void TearDown() override
    {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, kTestRoot.c_str());
        RegDeleteTreeW(HKEY_CURRENT_USER, kTestRoot.c_str());
    }

    static std::string Utf8(const std::wstring& key)
    {
        return std::string(key.begin(), key.end());  // the test's keys are ASCII
    }

    const std::wstring policyKey = kTestRoot + L"\\Policies\\Velior";
    // The machine's and the user's keys have the same path and differ in the hive they are written
    // under.
    const std::wstring machineKey = kTestRoot + L"\\Velior";
    const std::wstring userKey = kTestRoot + L"\\Velior";
    // Built from the three keys above, so it has to be declared after them. The order is policy,
    // user, machine.
    const SettingsPlaces places{Utf8(policyKey), Utf8(userKey), Utf8(machineKey)};
};

TEST_F(PlatformSettingsWin32Test, PolicyOverUserOverMachineOverDefault)
{
    // The policy leaves out EcrNumber and Placement, so even with all three layers filled the
    // number 5 comes from the user and the placement from the machine.
    const std::vector<Value> policy{{L"Speed", L"", 19200}, {L"Model", L"B", std::nullopt},
                                    {L"JournalFolder", L"C:\\Velior\\policy", std::nullopt}};
    const std::vector<Value> user{{L"Speed", L"", 9600}, {L"Model", L"A", std::nullopt}, {L"EcrNumber", L"", 5}};
    const std::vector<Value> machine{{L"Speed", L"", 57600}, {L"Model", L"B", std::nullopt}, {L"EcrNumber", L"", 3},
                                     {L"Placement", L"", 3}, {L"JournalFolder", L"D:\\journals", std::nullopt}};
    // A speed written as text and a number out of range: neither counts.
    const std::vector<Value> damaged{{L"Speed", L"19200", std::nullopt}, {L"EcrNumber", L"", 100},
                                     {L"Model", L"", 2}};
    struct Case {
        const char* name;
        std::vector<Value> policy, user, machine;
        std::uint32_t speed;
        int number;
        EcrModel model;
        LogoPlacement placement;
        std::string journalFolder;
        LockedChoices locked;
    };
    // In the first row the policy's journal folder applies as well, but locked names just the
    // speed and the model.
    const std::vector<Case> cases = {
        {"all three", policy, user, machine, 19200, 5, EcrModel::QS480B, LogoPlacement::AFTER_ADVERTISING,
         "C:\\Velior\\policy", {.speed = true, .model = true}},
        {"no policy", {}, user, machine, 9600, 5, EcrModel::QS480A, LogoPlacement::AFTER_ADVERTISING, "D:\\journals", {}},
        {"the machine's alone", {}, {}, machine, 57600, 3, EcrModel::QS480B, LogoPlacement::AFTER_ADVERTISING,
         "D:\\journals", {}},
        {"nothing", {}, {}, {}, 4800, 1, EcrModel::QS480A, LogoPlacement::BETWEEN_RECEIPTS, "", {}},
        {"a damaged policy enforces nothing", damaged, user, machine, 9600, 5, EcrModel::QS480A,
         LogoPlacement::AFTER_ADVERTISING, "D:\\journals", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three keys are rewritten for each row, before the settings object is made, so it
        // never starts from the previous row's values.
        SetValues(HKEY_LOCAL_MACHINE, policyKey, c.policy);
        SetValues(HKEY_LOCAL_MACHINE, machineKey, c.machine);
        SetValues(HKEY_CURRENT_USER, userKey, c.user);
        PlatformSettings settings(UserLayer::REMEMBERED, places);
        SettingsStore& store = settings.Layered();
        const LineSettings line = LoadLine(store, {"COM1"});
        EXPECT_EQ(line.speed, c.speed);
        EXPECT_EQ(line.ecr.Value(), c.number);
        const LogoChoices logo = RememberedChoices::Load(store).logo;
        EXPECT_EQ(logo.model, c.model);
        EXPECT_EQ(logo.placement, c.placement);
        EXPECT_EQ(LoadJournalFolder(store), c.journalFolder);
        EXPECT_EQ(Locked(store), c.locked);
    }
}

TEST_F(PlatformSettingsWin32Test, ASaveGoesUnderTheUsersKeyOnlyAndNeverOverThePolicy)
{
    SetValues(HKEY_LOCAL_MACHINE, policyKey, {{L"Speed", L"", 19200}});
    SetValues(HKEY_LOCAL_MACHINE, machineKey, {{L"EcrNumber", L"", 3}});
    {
        // The block ends the settings object before the registry is read directly, so the checks
        // below see what the save has left behind.
        PlatformSettings settings(UserLayer::REMEMBERED, places);
        SaveLine(settings.Layered(), {"COM2", 38400, *EcrNumber::OfValue(4)});
    }
    // Gives nothing for a missing value and for one that is not a REG_DWORD, so the checks for 4
    // and 3 also prove the stored type.
    const auto number = [](HKEY root, const std::wstring& key, const wchar_t* name) -> std::optional<DWORD> {
        DWORD value = 0;
        DWORD size = sizeof value;
        if (RegGetValueW(root, key.c_str(), name, RRF_RT_REG_DWORD | RRF_SUBKEY_WOW6464KEY, nullptr, &value, &size) !=
            ERROR_SUCCESS)
            return std::nullopt;
        return value;
    };
    EXPECT_EQ(number(HKEY_CURRENT_USER, userKey, L"EcrNumber"), 4u);
    EXPECT_EQ(number(HKEY_CURRENT_USER, userKey, L"Speed"), std::nullopt) << "the policy's is in force";
    EXPECT_EQ(number(HKEY_LOCAL_MACHINE, machineKey, L"EcrNumber"), 3u);
    EXPECT_EQ(number(HKEY_LOCAL_MACHINE, policyKey, L"Speed"), 19200u);

    // velior-cli's layers leave the user's choice out.
    PlatformSettings cli(UserLayer::NONE, places);
    // The save above left 4 under the user's key. Getting the machine's 3 shows that this layer is
    // skipped, while the policy's speed still applies.
    EXPECT_EQ(LoadLine(cli.Layered(), {}).ecr.Value(), 3);
    EXPECT_EQ(LoadLine(cli.Layered(), {}).speed, 19200u);
}

}  // namespace
}  // namespace velior
