/*
 * Makes the next smaller mipmap level by averaging blocks of four texels, channel by channel.
 * Halve sizes the output and has HalveRows fill all of it; a caller with a full-size output can
 * redo just some rows.
 */
#include "platform/sdl/GlMipLevels.h"

#include <algorithm>

namespace Platform {

void GlMipLevels::Halve(const uint8_t* source, int32_t width, int32_t height, int32_t channels,
                        std::vector<uint8_t>& out) {
    out.resize(static_cast<size_t>(Half(width)) * static_cast<size_t>(Half(height)) * static_cast<size_t>(channels));
    HalveRows(source, width, height, channels, 0, Half(height), out.data());
}

void GlMipLevels::HalveRows(const uint8_t* source, int32_t width, int32_t height, int32_t channels,
                            int32_t firstRow, int32_t endRow, uint8_t* out) {
    const int32_t outWidth = Half(width);
    const auto rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
    const auto outRowBytes = static_cast<size_t>(outWidth) * static_cast<size_t>(channels);
    // The row range is cut to the rows the smaller level has, so a range that reaches past either
    // end is harmless.
    for (int32_t y = std::max(0, firstRow); y < std::min(endRow, Half(height)); ++y) {
        // A side of 1 has no second texel to take: the one texel counts twice.
        const uint8_t* row0 = source + static_cast<size_t>(std::min(2 * y, height - 1)) * rowBytes;
        const uint8_t* row1 = source + static_cast<size_t>(std::min(2 * y + 1, height - 1)) * rowBytes;
        uint8_t* o = out + static_cast<size_t>(y) * outRowBytes;
        for (int32_t x = 0; x < outWidth; ++x) {
            // An odd last column is left out: a width of 5 gives 2 texels, made from columns 0 to
            // 3.
            const auto left = static_cast<size_t>(std::min(2 * x, width - 1)) * static_cast<size_t>(channels);
            const auto right = static_cast<size_t>(std::min(2 * x + 1, width - 1)) * static_cast<size_t>(channels);
            for (int32_t c = 0; c < channels; ++c) {
                // Four bytes add up to at most 1,020. The 2 added below rounds to the nearest: 1,
                // 2, 2 and 2 give 9 / 4, which is 2.
                const uint32_t sum = row0[left + c] + row0[right + c] + row1[left + c] + row1[right + c];
                *o++ = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
}

}  // namespace Platform
