#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <cmath>

namespace Platform {

Collider::Collider() {
    if (Engine* engine = Engine::Current()) {
        engine->Register(ComponentKind::Collider, this);
    } else {
        Log::Error("A collider was made with no engine running; ray casts will not see it");
    }
}

bool Collider::Accept(const Ray& ray, float distance, Vector3 worldNormal, float maxDistance,
                      RaycastHit& hit) const {
    if (!(distance <= maxDistance)) return false;  // also refuses a NaN distance
    hit.distance = distance;
    hit.point = ray.GetPoint(distance);
    hit.normal = distance > 0.0f ? worldNormal.normalized() : -ray.direction();
    hit.collider(const_cast<Collider*>(this));
    return true;
}

float Collider::SphereEntry(const Ray& ray, Vector3 center, float radius) {
    // Through the point of closest approach rather than the textbook quadratic: far from the
    // origin b² and c are both huge and their difference drowns in rounding.
    const Vector3 toCenter = center - ray.origin();
    const float along = Vector3::Dot(toCenter, ray.direction());
    const Vector3 across = toCenter - ray.direction() * along;
    const float inside = radius * radius - across.sqrMagnitude();
    if (inside < 0.0f) return -1.0f;
    const float distance = along - std::sqrt(inside);
    return distance >= 0.0f ? distance : -1.0f;
}

}  // namespace Platform
