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
    // Gives back to the system the whole pages the allocator holds free, inside its heaps as well
    // as at their tops: free() only ever shrinks a heap from the top, so the pages a scene's
    // objects and a GL driver's stores left free below live blocks would stay resident for good.
    // It walks every free list, which takes a few milliseconds on a fragmented heap: a call for a
    // point where a frame stalls anyway, such as a scene load. Without such an allocator (the
    // sanitizers' own, the browser's, whose memory never shrinks) it does nothing.
    static void ReturnFreePages();
    // Keeps every block of 128 kB or more in a mapping of its own, which goes back to the system
    // the moment the block is freed. glibc otherwise raises that size to the largest mapped block
    // freed so far: once a GL driver has freed one texture store of a few megabytes, its later
    // stores and buffers of up to that size come from the heap, and the holes they leave there
    // stay resident. Nothing without glibc's allocator.
    static void MapLargeBlocks();
};

}  // namespace Platform
