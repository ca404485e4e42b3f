#include <sys/mman.h>

#include "platform/picture_memory.h"

namespace velior {

void* AllocatePictureMemory(std::size_t bytes)
{
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return nullptr;
    // Only advice: where huge pages are off, the block keeps small pages.
    madvise(memory, bytes, MADV_HUGEPAGE);
    return memory;
}

void FreePictureMemory(void* memory, std::size_t bytes)
{
    if (memory != nullptr) munmap(memory, bytes);
}

}  // namespace velior
