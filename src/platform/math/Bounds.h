/*
 * Keeps a box as its centre and full size and derives the two opposite corners from these whenever
 * a test needs them. Growing goes the other way: the corners are widened, then SetMinMax turns
 * them back into centre and size, so rounding can shift a face slightly.
 */
#pragma once

#include "platform/math/Vector3.h"

#include <algorithm>

namespace Platform {

// An axis-aligned box in world or local units, kept as its centre and full size.
struct Bounds {
    Vector3 center;
    Vector3 size;

    // A default box is a single point at the origin, not an empty box, so growing one keeps the
    // origin inside; start from the first point instead.
    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center_, Vector3 size_) : center(center_), size(size_) {}

    [[nodiscard]] constexpr Vector3 extents() const { return size * 0.5f; }
    [[nodiscard]] constexpr Vector3 min() const { return center - extents(); }
    [[nodiscard]] constexpr Vector3 max() const { return center + extents(); }

    constexpr void SetMinMax(Vector3 lo, Vector3 hi) {
        center = (lo + hi) * 0.5f;
        size = hi - lo;
    }
    // Grows the box just enough to hold the point.
    constexpr void Encapsulate(Vector3 point) {
        // For a box from -1 to 1 in x and a point at x = 3, lo stays -1 and hi becomes 3, which
        // gives centre 1 and size 4.
        const Vector3 lo = min();
        const Vector3 hi = max();
        SetMinMax({std::min(lo.x, point.x), std::min(lo.y, point.y), std::min(lo.z, point.z)},
                  {std::max(hi.x, point.x), std::max(hi.y, point.y), std::max(hi.z, point.z)});
    }
    constexpr void Encapsulate(const Bounds& other) {
        Encapsulate(other.min());
        Encapsulate(other.max());
    }
    // Faces included.
    [[nodiscard]] constexpr bool Contains(Vector3 point) const {
        const Vector3 lo = min();
        const Vector3 hi = max();
        return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
               point.z <= hi.z;
    }
    // Boxes overlap when their ranges meet on x, y and z alike; faces that just touch count.
    [[nodiscard]] constexpr bool Intersects(const Bounds& other) const {
        const Vector3 lo = min();
        const Vector3 hi = max();
        const Vector3 olo = other.min();
        const Vector3 ohi = other.max();
        return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z &&
               hi.z >= olo.z;
    }
    constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace Platform
