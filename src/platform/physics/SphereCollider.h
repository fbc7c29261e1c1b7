#pragma once

#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"

namespace Platform {

// A sphere around `center` (local space). It stays round under a non-uniform scale: the radius
// grows with the largest absolute axis of the object's world scale.
class SphereCollider : public Collider {
public:
    [[nodiscard]] Vector3 center() const { return m_center; }
    void center(Vector3 value) { m_center = value; }
    [[nodiscard]] float radius() const { return m_radius; }
    // A negative radius is refused with an error.
    void radius(float value);

    [[nodiscard]] bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;

private:
    Vector3 m_center{};
    float m_radius = 0.5f;
};

}  // namespace Platform
