// Counting entry points for the C library's allocator. The program's own definitions come first in
// symbol lookup, so shared libraries (Mesa, SDL, libstdc++) call these too; each forwards to
// glibc's own implementation under its internal name.
#include "ProcessMallocs.h"

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

std::atomic<int64_t> g_mallocs{0};

void Count() { g_mallocs.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

namespace BenchSupport {

int64_t ProcessMallocCount() { return g_mallocs.load(std::memory_order_relaxed); }

}  // namespace BenchSupport

extern "C" {

void* malloc(size_t size) {
    Count();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
    Count();
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, size_t size) {
    Count();
    return __libc_realloc(pointer, size);
}

void* memalign(size_t alignment, size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return 22;  // EINVAL
    Count();
    void* pointer = __libc_memalign(alignment, size);
    if (pointer == nullptr && size != 0) return 12;  // ENOMEM
    *out = pointer;
    return 0;
}

}  // extern "C"
