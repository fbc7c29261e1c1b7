#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

#include <memory>

namespace Cupidora {

// The pleased or displeased face that rises from the heroine after a comparison: opaque for the
// first half of its life, then fading to half, then gone.
class FaceIcon final : public Platform::Component {
public:
    // Units per second along the icon's own up axis.
    float m_speed = 0.5f;
    // Seconds.
    float m_existenceTime = 0.4f;
    Platform::Handle<Platform::SpriteRenderer> m_spriteRenderer;
    // Seconds of life left.
    float m_time = 0.0f;

    void SetFaceIcon(std::shared_ptr<Platform::Sprite> sprite);

    void Awake() override;
    void Update() override;
};

}  // namespace Cupidora
