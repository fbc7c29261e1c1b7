#pragma once

#include "platform/core/Component.h"

namespace Platform {

class SceneObject;

// Fades a UI element and everything under it: the graphics below draw with their colour's alpha
// times the alphas of every group above them. An animator can key `alpha`.
class CanvasGroup final : public Component {
public:
    // 0 (clear) to 1 (as the graphics are).
    float alpha = 1.0f;

    // The product of the group alphas from `object` up to its root, clamped into 0 to 1.
    [[nodiscard]] static float InheritedAlpha(const SceneObject& object);
};

}  // namespace Platform
