/*
 * Adds the allocator's bytes in use to those in mmapped blocks.
 */
#include "platform/Memory.h"

#include <malloc.h>

namespace Platform {

int64_t Memory::HeapBytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

}  // namespace Platform
