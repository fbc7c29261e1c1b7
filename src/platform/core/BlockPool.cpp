#include "platform/core/BlockPool.h"

#include <new>

// Under AddressSanitizer a kept block is poisoned, so a use after its owner was destroyed is still
// reported although the memory is not freed.
#if defined(__SANITIZE_ADDRESS__)
#define CUPIDORA_POOL_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CUPIDORA_POOL_POISON 1
#endif
#endif
#ifdef CUPIDORA_POOL_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace Platform {
namespace {

constexpr std::size_t kClasses = BlockPool::kLargestPooled / BlockPool::kClassBytes;

// A kept block's first bytes link it to the next one of its class.
struct FreeBlock {
    FreeBlock* next;
};

[[nodiscard]] constexpr std::size_t ClassOf(std::size_t bytes) {
    return bytes == 0 ? 0 : (bytes - 1) / BlockPool::kClassBytes;
}

[[nodiscard]] constexpr std::size_t ClassBytes(std::size_t index) {
    return (index + 1) * BlockPool::kClassBytes;
}

void Poison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes) {
#ifdef CUPIDORA_POOL_POISON
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + sizeof(FreeBlock), bytes - sizeof(FreeBlock));
#endif
}

void Unpoison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes) {
#ifdef CUPIDORA_POOL_POISON
    ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#endif
}

// Plain thread-locals stay usable until the thread's very end, past the destructors of other
// thread-local and static objects, which may still give blocks back.
thread_local FreeBlock* t_heads[kClasses] = {};
thread_local std::size_t t_spare = 0;
thread_local bool t_tornDown = false;

void ReleaseAll() noexcept {
    for (std::size_t i = 0; i < kClasses; ++i) {
        while (FreeBlock* block = t_heads[i]) {
            t_heads[i] = block->next;
            Unpoison(block, ClassBytes(i));
            ::operator delete(block);
        }
    }
    t_spare = 0;
}

// Gives the thread's kept blocks back when it ends; what is freed later goes straight back.
struct Teardown {
    Teardown() = default;
    Teardown(const Teardown&) = delete;
    Teardown& operator=(const Teardown&) = delete;
    ~Teardown() {
        ReleaseAll();
        t_tornDown = true;
    }
};

void EnsureTeardown() {
    thread_local Teardown teardown;
    (void)teardown;
}

}  // namespace

void* BlockPool::Allocate(std::size_t bytes) {
    if (bytes > kLargestPooled) return ::operator new(bytes);
    const std::size_t index = ClassOf(bytes);
    if (FreeBlock* block = t_heads[index]) {
        t_heads[index] = block->next;
        --t_spare;
        Unpoison(block, ClassBytes(index));
        return block;
    }
    // The whole class's size, so that any request of the class can take the block later.
    return ::operator new(ClassBytes(index));
}

void BlockPool::Free(void* block, std::size_t bytes) noexcept {
    if (block == nullptr) return;
    if (bytes > kLargestPooled || t_tornDown) {
        ::operator delete(block);
        return;
    }
    EnsureTeardown();
    const std::size_t index = ClassOf(bytes);
    auto* kept = static_cast<FreeBlock*>(block);
    kept->next = t_heads[index];
    t_heads[index] = kept;
    ++t_spare;
    Poison(block, ClassBytes(index));
}

void BlockPool::ReleaseSpare() noexcept { ReleaseAll(); }

std::size_t BlockPool::SpareCount() noexcept { return t_spare; }

}  // namespace Platform
