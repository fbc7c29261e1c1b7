/*
 * Guards the radius and intersects rays with a sphere placed and scaled into world space, sharing
 * the entry and acceptance steps of Collider.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void SphereCollider::radius(float value) {
    // Written so that NaN is refused too.
    if (!(value >= 0.0f)) {
        Log::Error("SphereCollider on '" + gameObject().name() + "': a negative radius is refused");
        return;
    }
    m_radius = value;
}

bool SphereCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (ray.direction().sqrMagnitude() == 0.0f) return false;
    const Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    const float r = m_radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    const Vector3 c = t.TransformPoint(m_center);
    // This must come first: SphereEntry reports a miss for an origin inside, where the entry point
    // lies behind the ray.
    if ((ray.origin() - c).sqrMagnitude() <= r * r) return Accept(ray, 0.0f, {}, maxDistance, hit);
    const float distance = SphereEntry(ray, c, r);
    if (distance < 0.0f) return false;
    // The centre-to-surface vector is not unit length; Accept normalises it.
    return Accept(ray, distance, ray.GetPoint(distance) - c, maxDistance, hit);
}

}  // namespace Platform
