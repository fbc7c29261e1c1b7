/*
 * Walks up from the object itself, multiplying in enabled groups only: 0.5 under a parent's 0.5
 * gives 0.25, and no group gives 1.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/SceneObject.h"

#include <algorithm>

namespace Platform {

float CanvasGroup::InheritedAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (const auto* group = t->gameObject().GetComponent<CanvasGroup>();
            group != nullptr && group->enabled())
            alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    }
    return alpha;
}

}  // namespace Platform
