/*
 * Checks the scanner that tells from a JPEG's marker structure whether the file reaches its end.
 * Scan() feeds a byte stream to a fresh scanner in pieces and returns the verdict, so the same
 * stream can be tried with different piece sizes. A whole sample, all its shorter beginnings,
 * trailing data and foreign bytes cover the three verdicts.
 */
#include "picture/jpeg_end.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velior {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Segment(std::uint8_t code, std::size_t payload, std::uint8_t fill = 0x11)
{
    // The length field counts its own two bytes but not the marker: a payload of 300 stores 302,
    // as 0x01 0x2E.
    const std::size_t length = payload + 2;
    Bytes bytes(4 + payload, fill);
    bytes[0] = 0xFF;
    bytes[1] = code;
    bytes[2] = static_cast<std::uint8_t>(length >> 8);
    bytes[3] = static_cast<std::uint8_t>(length & 0xFF);
    return bytes;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A progressive-like stream: headers, two scans whose data hold stuffed 0xFF, restart markers
// and a table between the scans, a 300-byte segment (length above 255), fill bytes, then the end.
Bytes SampleJpeg()
{
    // None of these 0xFF bytes ends the scan: two belong to stuffed pairs, one to a restart
    // marker, and one is fill before a stuffed pair.
    const Bytes entropy = {0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0, 0x56, 0xFF, 0xFF, 0x00, 0x78};
    return Join({{0xFF, 0xD8},
                 Segment(0xE0, 14),
                 Segment(0xDB, 300, 0xFF),
                 Segment(0xC2, 15),
                 Segment(0xC4, 30),
                 Segment(0xDA, 10, 0xFF),
                 entropy,
                 Segment(0xC4, 20),
                 {0xFF, 0xFF},
                 Segment(0xDA, 8),
                 entropy,
                 {0xFF, 0xD9}});
}

JpegEndScanner::Verdict Scan(const Bytes& bytes, std::size_t chunk)
{
    JpegEndScanner scanner;
    // Pieces of one byte split every marker and length between calls, so the scanner must carry
    // its state over. Empty input makes no call at all.
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
        scanner.Feed(bytes.data() + at, std::min(chunk, bytes.size() - at));
    return scanner.Result();
}

TEST(JpegEnd, EveryCutIsTruncatedAndOnlyTheWholeIsComplete)
{
    const Bytes jpeg = SampleJpeg();
    for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, jpeg.size()}) {
        SCOPED_TRACE(chunk);
        EXPECT_EQ(Scan(jpeg, chunk), JpegEndScanner::JPEG_COMPLETE);
        for (std::size_t cut = 0; cut < jpeg.size(); ++cut)
            ASSERT_EQ(Scan(Bytes(jpeg.begin(), jpeg.begin() + cut), chunk), JpegEndScanner::JPEG_TRUNCATED)
                << "cut at " << cut;
    }
}

TEST(JpegEnd, DataAfterTheEndAndForeignStructure)
{
    Bytes trailing = SampleJpeg();
    // In pieces of 5 the end marker arrives together with 0x00 0x12, and 0xFF 0xD8 comes in a
    // later call, which must not reopen the verdict.
    trailing.insert(trailing.end(), {0x00, 0x12, 0xFF, 0xD8, 0x01});
    EXPECT_EQ(Scan(trailing, 5), JpegEndScanner::JPEG_COMPLETE) << "cameras append data after the end";

    EXPECT_EQ(Scan({0x89, 'P', 'N', 'G'}, 4), JpegEndScanner::JPEG_UNFOLLOWED);
    EXPECT_EQ(Scan({0xFF, 0xD8, 0x00, 0xFF, 0xD9}, 5), JpegEndScanner::JPEG_UNFOLLOWED) << "garbage between segments";
    EXPECT_EQ(Scan({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01}, 6), JpegEndScanner::JPEG_UNFOLLOWED) << "length below 2";
}

}  // namespace
}  // namespace velior
