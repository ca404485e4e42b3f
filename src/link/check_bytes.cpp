#include "link/check_bytes.h"

void ComputeCheckBytes(const std::uint8_t* buffer, std::size_t count, std::uint8_t& high, std::uint8_t& low)
{
    // Byte-wise form of the CRC: the two trailing zero bytes flush the message through the register.
    std::uint8_t h = 0;
    std::uint8_t l = 0;
    for (std::size_t i = 1; i < count; ++i) {  // offset 0, the LF, never enters
        std::uint8_t t = h;
        for (int k = 0; k < 7; ++k) t = static_cast<std::uint8_t>((t >> 1) ^ h);
        const std::uint8_t newLow = static_cast<std::uint8_t>(t ^ buffer[i]);
        h = static_cast<std::uint8_t>(l ^ ((t & 1u) << 7));
        l = newLow;
    }
    high = h;
    low = l;
}
