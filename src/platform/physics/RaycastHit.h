#pragma once

#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"

namespace Platform {

class Collider;
class SceneObject;
class Transform;

// What a ray cast found: where, facing which way, how far along the ray, and on which collider.
// The collider is held weakly, so a hit kept past the collider's destruction reads as no collider.
class RaycastHit {
public:
    Vector3 point{};
    // Unit outward surface normal in world space.
    Vector3 normal{};
    // World units from the ray's origin to `point`.
    float distance = 0.0f;

    [[nodiscard]] Collider* collider() const;
    void collider(Collider* value);
    // The collider's transform and scene object, or nullptr when there is no collider (any more).
    [[nodiscard]] Transform* transform() const;
    [[nodiscard]] SceneObject* gameObject() const;

private:
    Handle<Collider> m_collider;
};

}  // namespace Platform
