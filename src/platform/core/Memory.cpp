#include "platform/core/Memory.h"

#if defined(__SANITIZE_ADDRESS__)
#define CUPIDORA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CUPIDORA_ASAN 1
#endif
#endif

#if defined(CUPIDORA_ASAN)
#include <cstddef>
// Exported by the sanitizer runtime; GCC ships no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace Platform {

int64_t Memory::HeapBytesInUse() {
#if defined(CUPIDORA_ASAN)
    // The address sanitizer replaces malloc, so glibc's figures stay at zero; ask its allocator.
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    // A plain read of the allocator's counters: no collection, no side effects.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
#endif
}

}  // namespace Platform
