#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TestSupport {

// Resident kB of this process, from the kernel's page counts; -1 when they cannot be read.
[[nodiscard]] int64_t ResidentKb();

// Free pages inside the heap, as a scene that is gone leaves them: `bytes` of small blocks are
// made resident and freed below a block that stays, so free() cannot lower the heap's top over
// them and they stay resident until the allocator is asked to give them back.
class HeapHole {
public:
    explicit HeapHole(size_t bytes);
    HeapHole(const HeapHole&) = delete;
    HeapHole& operator=(const HeapHole&) = delete;
    ~HeapHole();

private:
    char* m_above = nullptr;
};

// Whether a large block, made after a larger mapped block was freed (which is what makes glibc take
// later large blocks from the heap), lies in a mapping of its own, which goes back to the system
// when it is freed, rather than in the heap. Both are larger than the heap's free room, which would
// otherwise serve the second whatever the allocator's threshold.
[[nodiscard]] bool ALargeBlockIsMappedOnItsOwn();

}  // namespace TestSupport
