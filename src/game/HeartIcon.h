#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/SpriteRenderer.h"

namespace Cupidora {

// One of the pink hearts that rise around the heroine when the game is cleared, fading from
// opaque to clear over its life.
class HeartIcon final : public Platform::Component {
public:
    // Units per second along the icon's own up axis.
    float m_speed = 0.5f;
    // Seconds.
    float m_existenceTime = 0.4f;
    Platform::Handle<Platform::SpriteRenderer> m_spriteRenderer;
    // Seconds of life left.
    float m_time = 0.0f;

    void SetHeartIcon(float speed, float time, float scale, Platform::Vector3 offset, Platform::Color color);

    void Awake() override;
    void Update() override;
};

}  // namespace Cupidora
