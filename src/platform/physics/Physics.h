#pragma once

#include "platform/math/Ray.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace Platform {

// Ray casts against the colliders of the running engine: enabled colliders on objects active in
// the hierarchy whose layer bit (1 << layer) is in the mask. Rays have no length limit unless
// one is given. A ray that starts inside a collider hits it at distance 0 (see Collider).
class Physics {
public:
    Physics() = delete;

    static constexpr int32_t kIgnoreRaycastLayer = 2;
    static constexpr int32_t kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr int32_t kAllLayers = -1;

    // The nearest hit; `hit` is left as it was when nothing is hit.
    static bool Raycast(const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int32_t layerMask = kDefaultRaycastLayers);
    // Every collider the ray meets, nearest first.
    [[nodiscard]] static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
        int32_t layerMask = kDefaultRaycastLayers);
};

}  // namespace Platform
