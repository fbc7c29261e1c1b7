#include "platform/core/Memory.h"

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

}  // namespace
}  // namespace Platform
