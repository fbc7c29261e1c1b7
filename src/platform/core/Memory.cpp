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

#include <unistd.h>

#include <algorithm>
#include <cstdint>

// glibc's counters are size_t wide in mallinfo2; emscripten's allocator has the older mallinfo,
// whose int counters are wide enough for a 32-bit heap.
#ifdef __EMSCRIPTEN__
#define CUPIDORA_MALLINFO mallinfo
#else
#define CUPIDORA_MALLINFO mallinfo2
#endif

namespace Platform {

int64_t Memory::HeapBytesInUse() {
#if defined(CUPIDORA_ASAN)
    // The address sanitizer replaces malloc, so glibc's figures stay at zero; ask its allocator.
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    // A plain read of the allocator's counters: no collection, no side effects.
    const struct CUPIDORA_MALLINFO info = CUPIDORA_MALLINFO();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
#endif
}

int64_t Memory::HeapBytesHeld() {
#if defined(CUPIDORA_ASAN)
    // The sanitizer's allocator does not grow the program break; its own counter is cheap.
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    // The main heap is the span below the program break. Its size is taken once from the
    // allocator; after that it moves exactly as the break does, and sbrk(0) hands back the C
    // library's cached break without entering the kernel.
    static const int64_t kSizeAtFirstRead = static_cast<int64_t>(CUPIDORA_MALLINFO().arena);
    static const auto kTopAtFirstRead = reinterpret_cast<intptr_t>(sbrk(0));
    const auto top = reinterpret_cast<intptr_t>(sbrk(0));
    return std::max<int64_t>(0, kSizeAtFirstRead + static_cast<int64_t>(top - kTopAtFirstRead));
#endif
}

void Memory::ReturnFreePages() {
#if !defined(CUPIDORA_ASAN) && defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void Memory::MapLargeBlocks() {
#if !defined(CUPIDORA_ASAN) && defined(__GLIBC__)
    // Setting it at all stops the allocator from moving it (and the trim threshold with it).
    constexpr int kLargeBlockBytes = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

}  // namespace Platform
