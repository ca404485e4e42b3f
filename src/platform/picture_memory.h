#pragma once
// Memory for large decoded pictures. A decoder writes a photo's pixels once, end to end, right
// after the memory is allocated; with small pages every 4 KB written costs a page fault, and on a
// virtual machine those faults alone can take longer than decoding the file. Blocks from here
// come on huge pages where the system offers them. They are not resident until written, so a
// block that ends up unused costs no memory.

#include <cstddef>

namespace velior {

// Pictures smaller than this are left to the decoder's own allocation.
inline constexpr std::size_t kLargePictureBytes = 4 << 20;

// nullptr when the memory cannot be had. Release with FreePictureMemory and the same size.
void* AllocatePictureMemory(std::size_t bytes);
void FreePictureMemory(void* memory, std::size_t bytes);

}  // namespace velior
