#pragma once

#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"

#include <cstdint>

namespace Platform {

// A capsule around `center` (local space) along one local axis: `direction` 0 = x, 1 = y, 2 = z.
// `height` is the whole length, caps included; a height below twice the radius gives a sphere.
// The height scales with the world scale along the axis, the radius with the larger of the
// other two axes.
class CapsuleCollider : public Collider {
public:
    [[nodiscard]] Vector3 center() const { return m_center; }
    void center(Vector3 value) { m_center = value; }
    [[nodiscard]] float radius() const { return m_radius; }
    // Negative values are refused with an error.
    void radius(float value);
    [[nodiscard]] float height() const { return m_height; }
    void height(float value);
    [[nodiscard]] int32_t direction() const { return m_direction; }
    // Anything but 0, 1 or 2 is refused with an error.
    void direction(int32_t value);

    [[nodiscard]] bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;

private:
    Vector3 m_center{};
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int32_t m_direction = 1;
};

}  // namespace Platform
