/*
 * Casts a ray against the running engine's colliders. Both casts first reject an unusable ray,
 * then gather the enabled colliders whose layer is in the mask and leave the shape test to each
 * collider's own Raycast. One keeps only the nearest hit, the other collects and sorts them all.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

#include <algorithm>

namespace Platform {
namespace {

// The layer must be 0 to 31, as a wider shift is undefined. With the default mask, ~(1 << 2),
// layer 2 yields 0 and is skipped.
bool InMask(int32_t layer, int32_t layerMask) {
    // Unsigned, so that layer 31 is an ordinary bit.
    return ((static_cast<uint32_t>(layerMask) >> static_cast<uint32_t>(layer)) & 1u) != 0;
}

// The colliders a cast may hit, in registration order.
std::vector<const Collider*> Candidates(int32_t layerMask) {
    std::vector<const Collider*> found;
    Engine* engine = Engine::Current();
    if (engine == nullptr) {
        Log::Error("Physics ray cast with no engine running");
        return found;
    }
    for (Component* c : engine->Registered(ComponentKind::Collider)) {
        const auto* collider = dynamic_cast<const Collider*>(c);
        if (collider == nullptr || !collider->isActiveAndEnabled()) continue;
        if (!InMask(collider->gameObject().layer(), layerMask)) continue;
        found.push_back(collider);
    }
    return found;
}

// An infinite maxDistance passes, which is how an unlimited cast arrives.
bool UsableRay(const Ray& ray, float maxDistance) {
    return ray.direction().sqrMagnitude() > 0.0f && maxDistance >= 0.0f;  // NaN fails too
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int32_t layerMask) {
    if (!UsableRay(ray, maxDistance)) return false;
    bool any = false;
    float limit = maxDistance;
    for (const Collider* collider : Candidates(layerMask)) {
        // Filled apart from the caller's hit, which therefore stays untouched on a miss.
        RaycastHit candidate;
        // Each later hit must be nearer, so the limit shrinks to the best distance so far.
        if (collider->Raycast(ray, candidate, limit) && (!any || candidate.distance < hit.distance)) {
            hit = candidate;
            // Accept lets a distance equal to the limit through, so the strict comparison above is
            // what leaves a tie with the collider registered first.
            limit = candidate.distance;
            any = true;
        }
    }
    return any;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask) {
    std::vector<RaycastHit> hits;
    if (!UsableRay(ray, maxDistance)) return hits;
    for (const Collider* collider : Candidates(layerMask)) {
        RaycastHit candidate;
        if (collider->Raycast(ray, candidate, maxDistance)) hits.push_back(candidate);
    }
    // Stable, so equal distances, such as several shapes around the origin all at 0, stay in
    // registration order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace Platform
