/*
 * Guards the capsule's dimensions and intersects rays with it in world space. The shape is handled
 * as a core segment thickened by a radius: the ray test places the segment's two ends from the
 * transform, then checks for an origin inside. Otherwise it keeps the nearest entry among the two
 * end spheres and the cylinder side. Either way Accept applies the distance limit and fills the
 * hit.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Platform {

void CapsuleCollider::radius(float value) {
    // The negated comparison refuses NaN as well as negatives, since NaN fails >= too.
    if (!(value >= 0.0f)) {
        Log::Error("CapsuleCollider on '" + gameObject().name() + "': a negative radius is refused");
        return;
    }
    m_radius = value;
}

void CapsuleCollider::height(float value) {
    if (!(value >= 0.0f)) {
        Log::Error("CapsuleCollider on '" + gameObject().name() + "': a negative height is refused");
        return;
    }
    m_height = value;
}

void CapsuleCollider::direction(int32_t value) {
    // Raycast uses the value as a component index into the scale and the local axis, so nothing
    // outside 0 to 2 may be stored.
    if (value < 0 || value > 2) {
        Log::Error("CapsuleCollider on '" + gameObject().name() + "': direction must be 0, 1 or 2, not " +
                   std::to_string(value));
        return;
    }
    m_direction = value;
}

bool CapsuleCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (ray.direction().sqrMagnitude() == 0.0f) return false;
    const Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    const int axis = static_cast<int>(m_direction);
    const float axisScale = std::fabs(scale[axis]);
    const float radialScale = std::max(std::fabs(scale[(axis + 1) % 3]), std::fabs(scale[(axis + 2) % 3]));
    const float r = m_radius * radialScale;
    // Half the scaled height less one cap. At unit scale, radius 0.5 and height 2 give 1 - 0.5 =
    // 0.5; height 0.8 would give -0.1, so it is raised to 0 and both ends meet in one sphere.
    const float halfSegment = std::max(m_height * axisScale * 0.5f - r, 0.0f);
    Vector3 localAxis{};
    localAxis[axis] = 1.0f;
    const Vector3 u = t.rotation() * localAxis;
    const Vector3 mid = t.TransformPoint(m_center);
    const Vector3 a = mid - u * halfSegment;
    const Vector3 b = mid + u * halfSegment;

    // Inside when the origin is within r of the core segment.
    const float originAlong = std::clamp(Vector3::Dot(ray.origin() - a, u), 0.0f, 2.0f * halfSegment);
    if ((ray.origin() - (a + u * originAlong)).sqrMagnitude() <= r * r) {
        return Accept(ray, 0.0f, {}, maxDistance, hit);
    }

    // From outside, the first surface met is the nearest entry into one of the two cap spheres or
    // the side of the cylinder between them.
    float best = -1.0f;
    Vector3 bestNormal{};
    for (const Vector3& cap : {a, b}) {
        const float d = SphereEntry(ray, cap, r);
        if (d >= 0.0f && (best < 0.0f || d < best)) {
            best = d;
            bestNormal = ray.GetPoint(d) - cap;
        }
    }
    // The side: the same test in the plane across the axis.
    const Vector3 o = ray.origin() - a;
    const Vector3 oAcross = o - u * Vector3::Dot(o, u);
    const Vector3 dAcross = ray.direction() - u * Vector3::Dot(ray.direction(), u);
    const float qa = dAcross.sqrMagnitude();
    // A ray along the axis never crosses the side and would divide by almost zero below; the caps
    // alone decide it.
    if (qa > 1e-12f) {
        const float qb = Vector3::Dot(oAcross, dAcross);
        const float qc = oAcross.sqrMagnitude() - r * r;
        const float disc = qb * qb - qa * qc;
        if (disc >= 0.0f) {
            const float d = (-qb - std::sqrt(disc)) / qa;
            const Vector3 p = ray.GetPoint(d);
            const float along = Vector3::Dot(p - a, u);
            // The root belongs to an endless cylinder, so a crossing beyond either end of the
            // segment is dropped.
            if (d >= 0.0f && along >= 0.0f && along <= 2.0f * halfSegment && (best < 0.0f || d < best)) {
                best = d;
                bestNormal = p - (a + u * along);
            }
        }
    }
    if (best < 0.0f) return false;
    return Accept(ray, best, bestNormal, maxDistance, hit);
}

}  // namespace Platform
