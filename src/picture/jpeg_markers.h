#pragma once
// The JPEG marker codes that following a file's structure needs. A marker is 0xFF and a code; any
// number of 0xFF fill bytes may stand before the code. Most markers start a segment whose two-byte
// length counts itself; the stand-alone ones carry no length.

#include <cstddef>
#include <cstdint>

namespace velior::jpeg {

inline constexpr std::uint8_t kMarkerPrefix = 0xFF;
inline constexpr std::uint8_t kStartOfImage = 0xD8;
inline constexpr std::uint8_t kEndOfImage = 0xD9;
inline constexpr std::uint8_t kStartOfScan = 0xDA;
inline constexpr std::uint8_t kApp1 = 0xE1;         // EXIF, XMP
inline constexpr std::uint8_t kStuffedZero = 0x00;  // 0xFF 0x00 in entropy-coded data: a data byte
inline constexpr std::uint8_t kTemporary = 0x01;
inline constexpr std::size_t kLengthFieldSize = 2;

// Restart markers carry no length and may stand inside entropy-coded data.
constexpr bool IsRestart(std::uint8_t code)
{
    return code >= 0xD0 && code <= 0xD7;
}

// Start of frame, in any of its coding processes; 0xC4, 0xC8 and 0xCC, in their midst, are others.
constexpr bool IsStartOfFrame(std::uint8_t code)
{
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

constexpr bool IsStandalone(std::uint8_t code)
{
    return IsRestart(code) || code == kTemporary;
}

}  // namespace velior::jpeg
