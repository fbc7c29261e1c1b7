#pragma once

#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"

namespace Platform {

// An oriented box: `center` and `size` in the object's local space, so it turns and stretches with
// the object's world rotation and lossy scale.
class BoxCollider : public Collider {
public:
    [[nodiscard]] Vector3 center() const { return m_center; }
    void center(Vector3 value) { m_center = value; }
    [[nodiscard]] Vector3 size() const { return m_size; }
    // Negative extents are refused with an error.
    void size(Vector3 value);

    [[nodiscard]] bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;

private:
    Vector3 m_center{};
    Vector3 m_size = Vector3::one();
};

}  // namespace Platform
