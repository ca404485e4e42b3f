// The installed fonts as the platform finds them: fontconfig on Linux; the font folder and the
// registry's font lists under Wine, where the test puts a font file of its own in each.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#endif

#include "text/installed_fonts.h"
#include "text/text_fonts.h"

namespace velior {
namespace {

bool Listed(const std::vector<InstalledFont>& fonts, const std::string& family, const std::string& fileEnd, int weight,
            bool italic)
{
    return std::any_of(fonts.begin(), fonts.end(), [&](const InstalledFont& font) {
        return font.family == family && font.file.size() >= fileEnd.size() &&
               font.file.compare(font.file.size() - fileEnd.size(), fileEnd.size(), fileEnd) == 0 &&
               font.weight == weight && font.italic == italic;
    });
}

}  // namespace

#ifndef _WIN32
TEST(InstalledFonts, FontconfigListsTheDebianFontsWithWeightAndSlant)
{
    const std::vector<InstalledFont>& fonts = InstalledFonts();
    EXPECT_TRUE(Listed(fonts, "DejaVu Sans", "/DejaVuSans.ttf", kRegularWeight, false));
    EXPECT_TRUE(Listed(fonts, "DejaVu Sans", "/DejaVuSans-Bold.ttf", kBoldWeight, false));
    EXPECT_TRUE(Listed(fonts, "DejaVu Sans", "/DejaVuSans-Oblique.ttf", kRegularWeight, true));
    EXPECT_TRUE(Listed(fonts, "PT Sans", "/PTS76F.ttf", kBoldWeight, true));
    EXPECT_TRUE(std::is_sorted(fonts.begin(), fonts.end(), [](const InstalledFont& a, const InstalledFont& b) {
        return a.family < b.family;
    }));
    // Listed once: the same list on every call.
    EXPECT_EQ(&InstalledFonts(), &fonts);
}
#endif

#ifdef _WIN32
// A font copied into the system's font folder, and another named by the user's registry font list
// with its full path, as an installation for one user leaves it.
TEST(InstalledFonts, TheFontFolderAndTheRegistrysListsAreRead)
{
    wchar_t windows[MAX_PATH] = {};
    ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    const std::filesystem::path copied = std::filesystem::path(windows) / L"Fonts" / L"velior-test-dejavu.ttf";
    std::filesystem::create_directories(copied.parent_path());
    std::filesystem::copy_file(std::filesystem::path(test::kDejaVuSans), copied,
                               std::filesystem::copy_options::overwrite_existing);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0, nullptr,
                              0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::wstring ptSans = std::filesystem::path(test::kPtSans).make_preferred().wstring();
    const wchar_t value[] = L"PT Sans (TrueType) velior test";
    RegSetValueExW(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(ptSans.c_str()),
                   static_cast<DWORD>((ptSans.size() + 1) * sizeof(wchar_t)));

    const std::vector<InstalledFont> fonts = ListInstalledFonts();
    RegDeleteValueW(key, value);
    RegCloseKey(key);
    std::filesystem::remove(copied);
    EXPECT_TRUE(Listed(fonts, "DejaVu Sans", "velior-test-dejavu.ttf", kRegularWeight, false));
    EXPECT_TRUE(Listed(fonts, "PT Sans", "PTS55F.ttf", kRegularWeight, false));
}
#endif

TEST(InstalledFonts, AFontFileIsDescribedByItsOwnNames)
{
    FreetypeLibrary library = MakeFreetypeLibrary();
    ASSERT_TRUE(library);
    const std::vector<InstalledFont> faces = DescribeFontFile(library.get(), test::kPtSans);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].family, "PT Sans");
    EXPECT_EQ(faces[0].style, "Regular");
    EXPECT_EQ(faces[0].weight, kRegularWeight);
    EXPECT_FALSE(faces[0].italic);
    EXPECT_TRUE(DescribeFontFile(library.get(), std::string(VELIOR_TEST_DATA) + "/text/dejavu-sans-16.txt").empty());
    EXPECT_TRUE(DescribeFontFile(library.get(), test::kPtSans + ".missing").empty());
}

}  // namespace velior
