#pragma once

#include <cstdint>

namespace Platform {

class Memory {
public:
    Memory() = delete;
    // Bytes the general-purpose allocator has handed out and not taken back. Reading it
    // allocates nothing and starts no collection.
    [[nodiscard]] static int64_t HeapBytesInUse();
};

}  // namespace Platform
