#include "platform/memory.h"

#include <malloc.h>

namespace kep {

void HoldFreedMemory() {
    // The allocator's own greatest threshold for serving blocks from the heap.
    constexpr int kLargestHeapBlock = 32 * 1024 * 1024;
    constexpr int kKeptWhenFree = 1024 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, kKeptWhenFree);
}

}  // namespace kep
