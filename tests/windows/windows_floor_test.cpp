// What the programs tell Windows about the Windows they need, read from the built velior.exe and
// velior-cli.exe: the manifest names Windows 7 to 11 as supported and asks for no code page of
// its own, and the PE header asks for Windows 6.1 (Windows 7). The tests of this build, Cyrillic
// file names among them, run under a code page that is not UTF-8, as on Windows 7.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/text_win32.h"
#include "support/register_output_win32.h"  // HostPath

namespace {

struct Program {
    const char* name;
    const char* path;
};

const Program kPrograms[] = {{"velior.exe", VELIOR_WINDOW_PATH}, {"velior-cli.exe", VELIOR_CLI_PATH}};

// The program's manifest (resource 1 of RT_MANIFEST), empty when it has none.
std::string ManifestOf(const std::string& path)
{
    const HMODULE module = LoadLibraryExW(velior::WideFromUtf8(velior::test::HostPath(path)).c_str(), nullptr,
                                          LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr) return {};
    std::string manifest;
    if (const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        const HGLOBAL loaded = LoadResource(module, found);
        const auto* bytes = static_cast<const char*>(LockResource(loaded));
        if (bytes != nullptr) manifest.assign(bytes, SizeofResource(module, found));
    }
    FreeLibrary(module);
    return manifest;
}

// The Windows version the PE header asks for, as major * 10 + minor (61 for 6.1).
int RequiredWindows(const std::string& path)
{
    std::ifstream file(std::filesystem::path(velior::WideFromUtf8(velior::test::HostPath(path))), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    IMAGE_DOS_HEADER dos{};
    if (bytes.size() < sizeof dos) return 0;
    std::memcpy(&dos, bytes.data(), sizeof dos);
    // The program is built for this test's own width: its headers are this width's IMAGE_NT_HEADERS.
    IMAGE_NT_HEADERS headers{};
    if (dos.e_lfanew < 0 || bytes.size() < static_cast<std::size_t>(dos.e_lfanew) + sizeof headers) return 0;
    std::memcpy(&headers, bytes.data() + dos.e_lfanew, sizeof headers);
    if (headers.Signature != IMAGE_NT_SIGNATURE || headers.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR_MAGIC) return 0;
    const auto& optional = headers.OptionalHeader;
    EXPECT_EQ(optional.MajorSubsystemVersion * 10 + optional.MinorSubsystemVersion,
              optional.MajorOperatingSystemVersion * 10 + optional.MinorOperatingSystemVersion);
    return optional.MajorOperatingSystemVersion * 10 + optional.MinorOperatingSystemVersion;
}

TEST(WindowsFloor, ManifestsListWindows7To11AndAskForNoCodePage)
{
    const struct {
        const char* windows;
        const char* id;
    } supported[] = {
        {"Windows 7", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"},
        {"Windows 8", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"},
        {"Windows 8.1", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}"},
        {"Windows 10 and 11", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"},
    };
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        const std::string manifest = ManifestOf(program.path);
        ASSERT_FALSE(manifest.empty());
        for (const auto& os : supported) {
            EXPECT_NE(manifest.find(std::string("<supportedOS Id=\"") + os.id + "\"/>"), std::string::npos) << os.windows;
        }
        EXPECT_EQ(manifest.find("<activeCodePage"), std::string::npos) << manifest;
        EXPECT_NE(manifest.find("requestedExecutionLevel level=\"asInvoker\""), std::string::npos);
    }
}

TEST(WindowsFloor, ProgramsAskForWindows7)
{
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        EXPECT_EQ(RequiredWindows(program.path), 61);
    }
}

// What the Cyrillic paths of the other tests show holds only where the code page is not UTF-8:
// Windows 7, and later Windows for a program whose manifest asks for no code page.
TEST(WindowsFloor, TestsRunUnderACodePageThatIsNotUtf8)
{
    EXPECT_NE(GetACP(), static_cast<UINT>(CP_UTF8));
}

}  // namespace
