// The allocation policy that asks the host for memory before it turns to the heap.
#pragma once

#include "xplat/ulv/memory/ulv_memory.h"

namespace ulv::memory {

struct ulv_allocator {
    /// Aligned to 16 bytes; null when no source has the memory.
    static unsigned char* allocate(size_t size);
    /// A block with an unknown tag is left alone.
    static void deallocate(unsigned char* data);
};

}  // namespace ulv::memory
