/*
 * Stores a minimum corner and a size and works out the far edges as sums, so changing x or y moves
 * the whole rectangle and keeps its size.
 */
#pragma once

#include "platform/math/Vector2.h"

namespace Platform {

// An axis-aligned rectangle: position of its minimum corner, width and height.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    // Corners (2, 3) and (10, 8) give width 8 and height 5. Corners in the wrong order give a
    // negative size, and such a rectangle contains no point.
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    [[nodiscard]] constexpr float xMin() const { return x; }
    [[nodiscard]] constexpr float yMin() const { return y; }
    [[nodiscard]] constexpr float xMax() const { return x + width; }
    [[nodiscard]] constexpr float yMax() const { return y + height; }
    [[nodiscard]] constexpr Vector2 min() const { return {x, y}; }
    [[nodiscard]] constexpr Vector2 max() const { return {x + width, y + height}; }
    [[nodiscard]] constexpr Vector2 position() const { return {x, y}; }
    [[nodiscard]] constexpr Vector2 size() const { return {width, height}; }
    [[nodiscard]] constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Minimum edges inclusive, maximum edges exclusive.
    [[nodiscard]] constexpr bool Contains(Vector2 p) const {
        // Of two rectangles side by side, 0 to 10 and 10 to 20, just the second holds x = 10. One
        // with zero width or height holds nothing.
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace Platform
