#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/SpriteRenderer.h"

namespace Cupidora {

// An icon that rises along its own up axis, fades as its life runs out and then destroys itself:
// the heroine's face and heart icons.
class RisingIcon : public Platform::Component {
public:
    // Units per second along the icon's own up axis.
    float m_speed = 0.5f;
    // Seconds.
    float m_existenceTime = 0.4f;
    Platform::Handle<Platform::SpriteRenderer> m_spriteRenderer;
    // Seconds of life left.
    float m_time = 0.0f;

    void Awake() override;
    void Update() override;

protected:
    // The sprite's alpha with `m_time` seconds of `m_existenceTime` left.
    [[nodiscard]] virtual float Alpha() const = 0;
};

}  // namespace Cupidora
