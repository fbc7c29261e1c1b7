#include "support/HeapHole.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace TestSupport {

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
    }
    // Larger than any free room left below, so the allocator takes it from the heap's top, and
    // still too small to be mapped on its own.
    m_above = new char[100 * 1024];
    m_above[0] = 1;
    for (char* block : blocks) delete[] block;
}

HeapHole::~HeapHole() { delete[] m_above; }

}  // namespace TestSupport
