#include "support/HeapHole.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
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
    // A block the heap's free room could hold would come from there whatever the allocator's
    // mapping threshold (a long test process leaves such room behind), so the second block is made
    // larger than all of it, and the first larger still.
    const size_t heapFree = mallinfo2().fordblks;
    const size_t second = std::max<size_t>(2 * 1024 * 1024, heapFree + 1024 * 1024);
    const size_t first = second + 8 * 1024 * 1024;
    auto* firstBlock = new char[first];
    std::memset(firstBlock, 1, first);
    Keep(firstBlock);
    delete[] firstBlock;
    const size_t mappedBefore = mallinfo2().hblkhd;
    auto* secondBlock = new char[second];
    std::memset(secondBlock, 2, second);
    Keep(secondBlock);
    const bool mapped = mallinfo2().hblkhd >= mappedBefore + second;
    delete[] secondBlock;
    return mapped;
}

}  // namespace TestSupport
