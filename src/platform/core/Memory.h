#pragma once

#include <cstdint>

namespace Platform {

class Memory {
public:
    Memory() = delete;
    // Bytes the general-purpose allocator has handed out and not taken back. Reading it
    // allocates nothing and starts no collection.
    [[nodiscard]] static int64_t HeapBytesInUse();
    // Bytes the main heap holds from the system, in use or free: how far its top has moved since
    // the process started. Reading it costs a few instructions (no system call and no walk over
    // the allocator's lists, which HeapBytesInUse pays for on a fragmented heap), so it suits a
    // reading every frame.
    [[nodiscard]] static int64_t HeapBytesHeld();
};

}  // namespace Platform
