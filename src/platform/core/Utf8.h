#pragma once

#include <cstddef>
#include <string_view>

namespace Platform {

// Decoding of UTF-8 text, one code point at a time.
class Utf8 {
public:
    Utf8() = delete;

    static constexpr char32_t kReplacement = 0xFFFD;

    // The code point starting at `pos`, advancing `pos` past it. Any malformed sequence (a stray
    // continuation byte, a truncated or overlong sequence, a surrogate, a value past U+10FFFF)
    // reads as U+FFFD and consumes one byte, so decoding always moves forward. `pos` must be
    // below text.size().
    [[nodiscard]] static char32_t Next(std::string_view text, size_t& pos);
};

}  // namespace Platform
