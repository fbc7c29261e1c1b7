#pragma once

#include "platform/core/Component.h"
#include "platform/math/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace Platform {

// Base of the shapes a ray cast can hit. Every collider puts itself on the engine's collider list
// when it is made; Physics walks that list and skips disabled colliders, inactive objects and
// layers outside the mask.
//
// A ray that starts inside a shape hits it at distance 0, at the ray's origin, with the normal
// facing back along the ray: a pick from inside an object picks that object.
class Collider : public Component {
public:
    // The shape test alone, in world space: true and `hit` filled when the ray meets the surface
    // no farther than maxDistance. Does not look at enabled, active or layer.
    [[nodiscard]] virtual bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const = 0;

protected:
    Collider();

    // Fills `hit` for a surface met `distance` units along the ray (0 when it starts inside).
    bool Accept(const Ray& ray, float distance, Vector3 worldNormal, float maxDistance,
                RaycastHit& hit) const;
    // Distance along the ray to where it enters a sphere it starts outside of; negative for a miss.
    [[nodiscard]] static float SphereEntry(const Ray& ray, Vector3 center, float radius);
};

}  // namespace Platform
