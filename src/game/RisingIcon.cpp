/*
 * Moves an icon along its up axis, fades it with the alpha its subclass derives from the time
 * left, and destroys it once that time has run out.
 */
#include "game/RisingIcon.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace Cupidora {

void RisingIcon::Awake() {
    m_spriteRenderer = gameObject().GetComponent<Platform::SpriteRenderer>();
    m_time = m_existenceTime;
}

void RisingIcon::Update() {
    const float dt = Platform::Time::deltaTime();
    if (m_time > 0.0f) {
        transform().position(transform().position() + transform().up() * (m_speed * dt));
        if (Platform::SpriteRenderer* renderer = m_spriteRenderer.get()) {
            Platform::Color c = renderer->color();
            c.a = Alpha();
            renderer->color(c);
        }
    } else {
        Platform::SceneObject::Destroy(&gameObject());
    }
    // Counted down last, so the first update computes alpha with the full lifetime left.
    m_time -= dt;
}

}  // namespace Cupidora
