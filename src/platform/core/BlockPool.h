#pragma once

#include <cstddef>

namespace Platform {

// Storage for what a steady state makes and destroys over and over: the coroutine frames of frame
// routines and the components. A block given back is kept on a free list of its size class (steps
// of 8 bytes up to 4 kB: objects come in whole words, so a block is just what the global allocator
// would have given) and handed out again to the next request of that class, so a routine started
// or a component added every few seconds reuses what the first rounds made instead of allocating.
// Larger requests go straight to the global allocator. Each thread keeps its own lists.
class BlockPool {
public:
    BlockPool() = delete;

    static constexpr std::size_t kClassBytes = 8;
    static constexpr std::size_t kLargestPooled = 4096;

    [[nodiscard]] static void* Allocate(std::size_t bytes);
    // `bytes` is what Allocate was given for the block.
    static void Free(void* block, std::size_t bytes) noexcept;
    // Hands every kept block back to the global allocator (an engine's teardown).
    static void ReleaseSpare() noexcept;
    // Blocks kept for reuse on this thread.
    [[nodiscard]] static std::size_t SpareCount() noexcept;
};

}  // namespace Platform
