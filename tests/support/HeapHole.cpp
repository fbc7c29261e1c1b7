#include "support/HeapHole.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace TestSupport {
namespace {

// Keeps the compiler from leaving out a block that is made, filled and freed unread.
void Keep(const char* block) { asm volatile("" : : "r"(block) : "memory"); }

}  // namespace

int64_t ResidentKb() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return -1;
    long pages = 0;
    long resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? static_cast<int64_t>(resident) * sysconf(_SC_PAGESIZE) / 1024 : -1;
}

HeapHole::HeapHole(size_t bytes) {
    constexpr size_t kBlockBytes = 16 * 1024;  // far below the size the allocator maps on its own
    std::vector<char*> blocks;
    blocks.reserve(bytes / kBlockBytes);
    for (size_t made = 0; made < bytes; made += kBlockBytes) {
        blocks.push_back(new char[kBlockBytes]);
        std::memset(blocks.back(), static_cast<int>(blocks.size()), kBlockBytes);
        Keep(blocks.back());
    }
    // Larger than any free room left below, so the allocator takes it from the heap's top, and
    // still too small to be mapped on its own.
    m_above = new char[100 * 1024];
    m_above[0] = 1;
    Keep(m_above);
    for (char* block : blocks) delete[] block;
}

HeapHole::~HeapHole() { delete[] m_above; }

bool ALargeBlockIsMappedOnItsOwn() {
    constexpr size_t kFirst = 8 * 1024 * 1024;
    constexpr size_t kSecond = 2 * 1024 * 1024;
    auto* first = new char[kFirst];
    std::memset(first, 1, kFirst);
    Keep(first);
    delete[] first;
    auto* second = new char[kSecond];
    std::memset(second, 2, kSecond);
    Keep(second);
    // The main heap ends at the program break; the mappings lie far above it.
    const bool mapped = reinterpret_cast<uintptr_t>(second) > reinterpret_cast<uintptr_t>(sbrk(0));
    delete[] second;
    return mapped;
}

}  // namespace TestSupport
