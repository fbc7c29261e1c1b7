#pragma once

#include "platform/math/Color.h"

#include <cmath>
#include <cstdint>

namespace Platform {

// One RGBA8 pixel, laid out as the four bytes a GPU upload expects.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}

    // Each component clamped to 0..1 and rounded to the nearest of 256 steps.
    [[nodiscard]] static Color32 FromColor(Color c) {
        return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    }
    [[nodiscard]] constexpr Color ToColor() const {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
    }
    constexpr bool operator==(const Color32&) const = default;

private:
    static uint8_t ToByte(float v) {
        if (!(v > 0.0f)) return 0;  // NaN reads as 0
        if (v >= 1.0f) return 255;
        // lround without the library call: v * 255 is a float below 255, so in double adding a
        // half is exact and truncation is the floor.
        return static_cast<uint8_t>(static_cast<int32_t>(static_cast<double>(v * 255.0f) + 0.5));
    }
};

static_assert(sizeof(Color32) == 4, "pixels are uploaded as tightly packed RGBA8");

}  // namespace Platform
