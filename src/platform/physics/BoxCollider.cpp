#include "platform/physics/BoxCollider.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <cmath>
#include <limits>
#include <utility>

namespace Platform {
namespace {

// Below this a scale axis is flat: the box has no inside to enter.
constexpr float kFlatScale = 1e-6f;

}  // namespace

void BoxCollider::size(Vector3 value) {
    if (value.x < 0.0f || value.y < 0.0f || value.z < 0.0f) {
        Log::Error("BoxCollider on '" + gameObject().name() + "': a negative size is refused");
        return;
    }
    m_size = value;
}

bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (ray.direction().sqrMagnitude() == 0.0f) return false;
    const Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    if (std::fabs(scale.x) < kFlatScale || std::fabs(scale.y) < kFlatScale ||
        std::fabs(scale.z) < kFlatScale) {
        return false;
    }
    const Quaternion toLocal = t.rotation().inverse();
    const Vector3 inverseScale{1.0f / scale.x, 1.0f / scale.y, 1.0f / scale.z};
    // The local direction is not renormalised, so a parameter along the local ray is the same
    // distance in world units along the world ray.
    const Vector3 origin = Vector3::Scale(toLocal * (ray.origin() - t.position()), inverseScale) - m_center;
    const Vector3 direction = Vector3::Scale(toLocal * ray.direction(), inverseScale);
    const Vector3 half = m_size * 0.5f;

    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis];
        const float d = direction[axis];
        if (std::fabs(d) < 1e-12f) {
            if (o < -half[axis] || o > half[axis]) return false;  // parallel to this slab, outside it
            continue;
        }
        float near = (-half[axis] - o) / d;
        float far = (half[axis] - o) / d;
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            enterAxis = axis;
        }
        if (far < exit) exit = far;
        if (enter > exit) return false;
    }
    if (exit < 0.0f) return false;  // the box is behind the ray
    if (enter <= 0.0f || enterAxis < 0) return Accept(ray, 0.0f, {}, maxDistance, hit);

    Vector3 localNormal{};
    localNormal[enterAxis] = direction[enterAxis] > 0.0f ? -1.0f : 1.0f;
    // Normals go through the inverse transpose of rotation · scale, which is rotation · scale⁻¹.
    const Vector3 worldNormal = t.rotation() * Vector3::Scale(localNormal, inverseScale);
    return Accept(ray, enter, worldNormal, maxDistance, hit);
}

}  // namespace Platform
