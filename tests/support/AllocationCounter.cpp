#include "AllocationCounter.h"

#include <execinfo.h>
#include <link.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::atomic<int64_t> g_allocations{0};

// ---- the watch on our own code's allocations ----

constexpr int kMaxRanges = 16;
constexpr int kStackDepth = 24;

struct Range {
    uintptr_t begin = 0;
    uintptr_t end = 0;
};

struct Ranges {
    Range own[kMaxRanges];
    int ownCount = 0;
    Range runtime[kMaxRanges];
    int runtimeCount = 0;
};

Ranges g_ranges;
std::atomic<bool> g_watching{false};
std::atomic<int64_t> g_own{0};
uintptr_t g_lastStack[kStackDepth] = {};
int g_lastDepth = 0;
thread_local bool t_inWatch = false;

bool Contains(const Range* ranges, int count, uintptr_t address) {
    for (int i = 0; i < count; ++i) {
        if (address >= ranges[i].begin && address < ranges[i].end) return true;
    }
    return false;
}

// The executable segments of the test program (the first object dl_iterate_phdr names, with an
// empty name) and of the C++ runtime library.
int CollectRange(dl_phdr_info* info, size_t /*size*/, void* data) {
    auto* ranges = static_cast<Ranges*>(data);
    const char* name = info->dlpi_name != nullptr ? info->dlpi_name : "";
    const bool own = name[0] == '\0' && ranges->ownCount == 0;
    const bool runtime = std::strstr(name, "libstdc++") != nullptr;
    if (!own && !runtime) return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD || (ph.p_flags & PF_X) == 0) continue;
        const Range r{info->dlpi_addr + ph.p_vaddr, info->dlpi_addr + ph.p_vaddr + ph.p_memsz};
        if (own && ranges->ownCount < kMaxRanges) ranges->own[ranges->ownCount++] = r;
        if (runtime && ranges->runtimeCount < kMaxRanges) ranges->runtime[ranges->runtimeCount++] = r;
    }
    return 0;
}

// `caller` is operator new's return address: the walk starts at it, whatever the frames of the
// counting functions themselves look like.
__attribute__((noinline)) void NoteIfOwn(void* caller) {
    if (!g_watching.load(std::memory_order_relaxed) || t_inWatch) return;
    t_inWatch = true;
    void* frames[kStackDepth];
    int depth = backtrace(frames, kStackDepth);
    int first = 0;
    while (first < depth && frames[first] != caller) ++first;
    if (first == depth) {
        frames[0] = caller;
        depth = 1;
        first = 0;
    }
    for (int i = first; i < depth; ++i) {
        const auto address = reinterpret_cast<uintptr_t>(frames[i]);
        if (Contains(g_ranges.runtime, g_ranges.runtimeCount, address)) continue;
        if (Contains(g_ranges.own, g_ranges.ownCount, address)) {
            g_own.fetch_add(1, std::memory_order_relaxed);
            g_lastDepth = depth - first;
            for (int k = 0; k < g_lastDepth; ++k)
                g_lastStack[k] = reinterpret_cast<uintptr_t>(frames[k + first]);
        }
        break;
    }
    t_inWatch = false;
}

void* CountedAllocate(std::size_t size, void* caller) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    NoteIfOwn(caller);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace TestSupport {

int64_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

OwnAllocationWatch::OwnAllocationWatch() {
    g_ranges = Ranges{};
    dl_iterate_phdr(CollectRange, &g_ranges);
    // The first backtrace loads the unwinder; that happens here, not inside an allocation.
    void* warm[4];
    (void)backtrace(warm, 4);
    g_own.store(0);
    g_lastDepth = 0;
    g_watching.store(true);
}

OwnAllocationWatch::~OwnAllocationWatch() { g_watching.store(false); }

int64_t OwnAllocationWatch::count() const { return g_own.load(std::memory_order_relaxed); }

const uintptr_t* OwnAllocationWatch::lastStack(int& depth) const {
    depth = g_lastDepth;
    return g_lastStack;
}

}  // namespace TestSupport

// The plain and nothrow forms are replaced together with the deletes that release them; the
// aligned ones keep the library's own pairing of allocation and release.
void* operator new(std::size_t size) { return CountedAllocate(size, __builtin_return_address(0)); }
void* operator new[](std::size_t size) { return CountedAllocate(size, __builtin_return_address(0)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    NoteIfOwn(__builtin_return_address(0));
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    NoteIfOwn(__builtin_return_address(0));
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
