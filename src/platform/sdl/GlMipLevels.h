#pragma once

#include <cstdint>
#include <vector>

namespace Platform {

// The smaller levels of a texture's mipmap chain made on the CPU: each level is the one above it
// halved (rounded down, never below 1) by averaging each 2 x 2 block, as GL's own generation does.
// Made here rather than by glGenerateMipmap because a software GL generates them by rendering one
// level from the next: it builds a program for each texture format the first time, and each pass
// waits on its rasterizer threads, which made a frame that uploads a few small textures several
// times longer than its neighbours.
class GlMipLevels {
public:
    // The side of the level below one of side `side`.
    [[nodiscard]] static int32_t Half(int32_t side) { return side > 1 ? side / 2 : 1; }
    // `source` is `width` x `height` texels of `channels` bytes each, tightly packed; `out` gets the
    // whole level below it.
    static void Halve(const uint8_t* source, int32_t width, int32_t height, int32_t channels,
                      std::vector<uint8_t>& out);
    // Rows [firstRow, endRow) of the level below `source` into `out`, which holds that whole level:
    // for a texture of which only some rows changed (the rows below them are [first / 2, (end - 1)
    // / 2 + 1)).
    static void HalveRows(const uint8_t* source, int32_t width, int32_t height, int32_t channels,
                          int32_t firstRow, int32_t endRow, uint8_t* out);
};

}  // namespace Platform
