/*
 * Builds small JPEG, PNG, WebP and TIFF files in memory and checks which orientation
 * ReadExifOrientation finds in them. Cases() pairs each file with its answer; one test reads the
 * files whole and the next reads every shorter beginning of them, so a new row is tried both ways.
 * The last test goes through a reading callback instead of a byte vector and counts the bytes
 * handed out. TOP_LEFT is the answer when nothing usable is found, so no row stores it as a tag
 * value.
 */
#include "picture/exif_orientation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "exif_bytes.h"

namespace velior {
namespace {

using test::Append;
using test::Bytes;
using test::Joined;

// Second bytes of the markers; JpegSegment puts the 0xFF in front.
constexpr std::uint8_t kApp0 = 0xE0, kDqt = 0xDB, kSos = 0xDA;

// The caller's bytes land behind a JFIF segment, so the reader has to step over that one first.
// They go in as they are, which lets a row put loose fill bytes before a marker.
Bytes Jpeg(const Bytes& afterApp0)
{
    Bytes jfif;
    // The length is given because the text holds zero bytes: without it the view would end after
    // "JFIF".
    Append(jfif, std::string_view("JFIF\0\1\1\0\0\1\0\1\0\0", 14));
    return Joined({{0xFF, 0xD8},
                   test::JpegSegment(kApp0, jfif),
                   afterApp0,
                   test::JpegSegment(kDqt, Bytes(65, 1)),
                   test::JpegSegment(kSos, Bytes(10, 0)),
                   Bytes(100, 0x3C),
                   {0xFF, 0xD9}});
}

// Both arguments are whole chunks, placed on either side of IDAT, as that position decides whether
// an eXIf chunk is found.
Bytes Png(const Bytes& beforeData, const Bytes& afterData = {})
{
    Bytes signature;
    Append(signature, std::string_view("\x89PNG\r\n\x1a\n", 8));
    return Joined({signature, test::PngChunk("IHDR", Bytes(13, 0)), beforeData, test::PngChunk("IDAT", Bytes(300, 7)),
                   afterData, test::PngChunk("IEND", {})});
}

// The 501 bytes of VP8L are odd, so RiffChunk adds a padding byte; a reader that forgets it misses
// the EXIF chunk by one byte.
Bytes Webp(const Bytes& exifData)
{
    const Bytes chunks = Joined({test::RiffChunk("VP8X", Bytes(10, 0)), test::RiffChunk("VP8L", Bytes(501, 9)),
                                 test::RiffChunk("EXIF", exifData)});
    Bytes out;
    Append(out, "RIFF");
    // The RIFF size covers "WEBP" and the chunks but not the eight bytes before them: with a
    // 56-byte TIFF block, 4 + 18 + 510 + 64 = 596.
    test::PutNumber(out, static_cast<std::uint32_t>(4 + chunks.size()), 4, false);
    Append(out, "WEBP");
    return Joined({out, chunks});
}

// Offsets inside the TIFF block still count from its own start, six bytes into the result.
Bytes WithExifHeader(const Bytes& tiff)
{
    Bytes out;
    Append(out, std::string_view("Exif\0\0", 6));
    return Joined({out, tiff});
}

struct Case {
    std::string name;
    Bytes file;
    Orientation orientation;
};

std::vector<Case> Cases()
{
    // Carries the same 0xE1 marker as the EXIF segment, so the marker alone cannot identify EXIF.
    const Bytes xmp = test::JpegSegment(0xE1, Bytes{'h', 't', 't', 'p', ':', '/', '/', 'n', 's', '.'});
    // The directory is at offset 8 and its entry count, 0, is the last thing in the file.
    const Bytes emptyDirectory{0x49, 0x49, 0x2A, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00};
    const Bytes emptyDirectoryBigEndian{0x4D, 0x4D, 0x00, 0x2A, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00};
    return {
        {"JPEG, little-endian EXIF", Jpeg(test::ExifApp1(test::TiffBlock(6, false))), Orientation::RIGHT_TOP},
        {"JPEG, big-endian EXIF", Jpeg(test::ExifApp1(test::TiffBlock(8, true))), Orientation::LEFT_BOTTOM},
        {"JPEG, XMP segment before the EXIF one", Jpeg(Joined({xmp, test::ExifApp1(test::TiffBlock(3, true))})),
         Orientation::BOTTOM_RIGHT},
        {"JPEG, fill bytes before a marker", Jpeg(Joined({{0xFF, 0xFF}, test::ExifApp1(test::TiffBlock(2, false))})),
         Orientation::TOP_RIGHT},
        {"JPEG without EXIF", Jpeg({}), Orientation::TOP_LEFT},
        {"orientation 0 is no orientation", Jpeg(test::ExifApp1(test::TiffBlock(0, false))), Orientation::TOP_LEFT},
        {"orientation 9 is no orientation", Jpeg(test::ExifApp1(test::TiffBlock(9, false))), Orientation::TOP_LEFT},
        {"orientation stored as another type", Jpeg(test::ExifApp1(test::TiffBlock(6, false, 0, 4))),
         Orientation::TOP_LEFT},
        {"TIFF, directory after the image data", test::TiffBlock(5, false, 4000), Orientation::LEFT_TOP},
        {"TIFF, big-endian", test::TiffBlock(7, true, 17), Orientation::RIGHT_BOTTOM},
        {"PNG, eXIf before the image data", Png(test::PngChunk("eXIf", test::TiffBlock(6, true))),
         Orientation::RIGHT_TOP},
        {"PNG, eXIf after the image data is not looked for", Png({}, test::PngChunk("eXIf", test::TiffBlock(6, true))),
         Orientation::TOP_LEFT},
        {"WebP, EXIF after the image data", Webp(test::TiffBlock(4, false)), Orientation::BOTTOM_LEFT},
        {"WebP, EXIF with the JPEG's header", Webp(WithExifHeader(test::TiffBlock(8, true))), Orientation::LEFT_BOTTOM},
        // A directory of no entries has nothing to read: no copy of zero bytes from nowhere.
        {"TIFF with an empty first directory", emptyDirectory, Orientation::TOP_LEFT},
        {"TIFF, big-endian, with an empty first directory", emptyDirectoryBigEndian, Orientation::TOP_LEFT},
        {"JPEG, EXIF with an empty first directory", Jpeg(test::ExifApp1(emptyDirectory)), Orientation::TOP_LEFT},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'}, Orientation::TOP_LEFT},
        {"empty", Bytes{}, Orientation::TOP_LEFT},
    };
}

TEST(ExifOrientation, FoundInEveryContainer)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadExifOrientation(c.file), c.orientation);
    }
}

// A file cut anywhere, or with a directory that points outside it, is read only within its bytes
// (the sanitizer run checks that) and gives no orientation unless the tag was whole.
TEST(ExifOrientation, CutOrBrokenFilesGiveTheStoredOrientation)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Stops one byte short of the whole file, which the test above covers.
        for (std::size_t length = 0; length < c.file.size(); ++length) {
            const Bytes cut(c.file.begin(), c.file.begin() + static_cast<std::ptrdiff_t>(length));
            const Orientation found = ReadExifOrientation(cut);
            // A cut behind the tag may still give the right answer, but a wrong orientation is
            // never accepted; rows expecting TOP_LEFT therefore allow nothing else.
            if (found != Orientation::TOP_LEFT) {
                ASSERT_EQ(found, c.orientation) << "cut at " << length;
            }
        }
    }
    Bytes farDirectory = test::TiffBlock(6, false);
    // Low byte of the little-endian offset: 8 becomes 240, in a block of 56 bytes.
    farDirectory[4] = 0xF0;  // the directory's offset now points far beyond the end
    EXPECT_EQ(ReadExifOrientation(farDirectory), Orientation::TOP_LEFT);
    Bytes manyEntries = test::TiffBlock(6, false);
    // The orientation entry itself is still intact here; the impossible count alone must make the
    // reader give up.
    manyEntries[8] = manyEntries[9] = 0xFF;  // 65535 entries claimed
    EXPECT_EQ(ReadExifOrientation(manyEntries), Orientation::TOP_LEFT);
}

// Through the picture file's own reader, only the few bytes on the way to the tag are read.
TEST(ExifOrientation, ReadThroughTheFilesReaderTakesOnlyTheWayToTheTag)
{
    Bytes file = Jpeg(test::ExifApp1(test::TiffBlock(6, false)));
    const std::size_t before = file.size();
    file.resize(before + (1 << 20), 0x55);  // the picture data, never read
    std::size_t read = 0;
    const ReadFileAt reader = [&](std::uint64_t offset, std::uint8_t* buffer, std::size_t count) {
        // Must come before the subtraction below, which would wrap round for an offset past the
        // end.
        if (offset >= file.size()) return std::size_t{0};
        const auto got = static_cast<std::size_t>(std::min<std::uint64_t>(count, file.size() - offset));
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(offset), got, buffer);
        read += got;
        return got;
    };
    EXPECT_EQ(ReadExifOrientation(reader), Orientation::RIGHT_TOP);
    EXPECT_LT(read, before);
    // Every read gives nothing, even at offset 0, and the result is the same as for an empty file.
    const ReadFileAt failing = [](std::uint64_t, std::uint8_t*, std::size_t) { return std::size_t{0}; };
    EXPECT_EQ(ReadExifOrientation(failing), Orientation::TOP_LEFT);
}

}  // namespace
}  // namespace velior
