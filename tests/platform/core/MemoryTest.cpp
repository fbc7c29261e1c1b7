#include "platform/core/Memory.h"

#include "support/HeapHole.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Platform {
namespace {

// Small blocks come from the heap itself (large ones are mapped on their own), so keeping a few
// megabytes of them must show in both figures, and giving them back must not raise either.
TEST(Memory, HeldAndInUseHeapFollowSmallBlocksKept) {
    constexpr int kBlocks = 4000;
    constexpr size_t kBlockBytes = 1024;
    const int64_t heldBefore = Memory::HeapBytesHeld();
    const int64_t inUseBefore = Memory::HeapBytesInUse();
    std::vector<std::unique_ptr<char[]>> kept;
    kept.reserve(kBlocks);
    for (int i = 0; i < kBlocks; ++i) {
        kept.emplace_back(new char[kBlockBytes]);
        kept.back()[0] = static_cast<char>(i);  // touched, so nothing is optimized away
    }
    const int64_t held = Memory::HeapBytesHeld();
    const int64_t inUse = Memory::HeapBytesInUse();
    constexpr int64_t kLeast = static_cast<int64_t>(kBlocks * kBlockBytes) / 2;
    EXPECT_GE(inUse - inUseBefore, kLeast);
    // Free room already in the heap can take part of the blocks before its top moves.
    EXPECT_GE(held - heldBefore, kLeast / 2);
    EXPECT_GE(held, inUse / 2) << "the held figure covers the heap in use";
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// Blocks freed below one that stays leave free pages inside the heap, which free() cannot give back
// (it only lowers the heap's top): they stay resident until ReturnFreePages hands them back.
TEST(Memory, FreePagesBelowALiveBlockAreGivenBackOnlyWhenAsked) {
    constexpr int64_t kHoleKb = 16 * 1024;
    const TestSupport::HeapHole hole(kHoleKb * 1024);
    const int64_t afterFree = TestSupport::ResidentKb();
    Memory::ReturnFreePages();
    const int64_t afterReturn = TestSupport::ResidentKb();
    ASSERT_GT(afterFree, 0);
    EXPECT_GE(afterFree - afterReturn, kHoleKb * 3 / 4)
        << afterFree << " kB resident after the frees, " << afterReturn << " kB once the pages were given back";
}

// Once a mapped block has been freed, glibc would take the next large ones from the heap, where a
// freed one stays resident; with large blocks kept mapped each goes back when it is freed.
TEST(Memory, ALargeBlockFreedAfterALargerOneGoesBackToTheSystem) {
    Memory::MapLargeBlocks();
    EXPECT_TRUE(TestSupport::ALargeBlockIsMappedOnItsOwn());
}
#endif

}  // namespace
}  // namespace Platform
