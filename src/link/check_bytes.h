#pragma once
// The check bytes of a command frame: CRC-16 with generator 0x8001, MSB first, starting at 0, no
// reflection, no final inversion, over every byte after the leading LF. Run over a frame whose two
// check slots are zero it yields the bytes to put there; over a frame with them in place, 0 and 0.

#include <cstddef>
#include <cstdint>

void ComputeCheckBytes(const std::uint8_t* buffer, std::size_t count, std::uint8_t& high, std::uint8_t& low);
