#include "game/HeartIcon.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace Cupidora {

void HeartIcon::Awake() {
    m_spriteRenderer = gameObject().GetComponent<Platform::SpriteRenderer>();
    m_time = m_existenceTime;
}

void HeartIcon::SetHeartIcon(float speed, float time, float scale, Platform::Vector3 offset,
                             Platform::Color color) {
    m_speed = speed;
    m_existenceTime = time;
    m_time = time;
    transform().localScale({scale, scale, 1.0f});
    transform().localPosition(transform().localPosition() + offset);
    if (Platform::SpriteRenderer* renderer = m_spriteRenderer.get()) renderer->color(color);
}

void HeartIcon::Update() {
    const float dt = Platform::Time::deltaTime();
    if (m_time > 0.0f) {
        transform().position(transform().position() + transform().up() * (m_speed * dt));
        if (Platform::SpriteRenderer* renderer = m_spriteRenderer.get()) {
            Platform::Color c = renderer->color();
            c.a = m_existenceTime > 0.0f ? m_time / m_existenceTime : 0.0f;
            renderer->color(c);
        }
    } else {
        Platform::SceneObject::Destroy(&gameObject());
    }
    m_time -= dt;
}

}  // namespace Cupidora
