#pragma once

#include "platform/math/Vector3.h"

namespace Platform {

// A half-line in world space. The direction is kept at unit length, so a distance along the ray
// is a distance in world units; a zero direction stays zero and such a ray hits nothing.
class Ray {
public:
    constexpr Ray() = default;
    Ray(Vector3 origin, Vector3 direction) : m_origin(origin), m_direction(direction.normalized()) {}

    [[nodiscard]] Vector3 origin() const { return m_origin; }
    void origin(Vector3 value) { m_origin = value; }
    [[nodiscard]] Vector3 direction() const { return m_direction; }
    void direction(Vector3 value) { m_direction = value.normalized(); }

    // The point `distance` world units along the ray.
    [[nodiscard]] Vector3 GetPoint(float distance) const { return m_origin + m_direction * distance; }

private:
    Vector3 m_origin{};
    Vector3 m_direction = Vector3::forward();
};

}  // namespace Platform
