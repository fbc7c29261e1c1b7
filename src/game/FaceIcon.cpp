#include "game/FaceIcon.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace Cupidora {

void FaceIcon::Awake() {
    m_spriteRenderer = gameObject().GetComponent<Platform::SpriteRenderer>();
    m_time = m_existenceTime;
}

void FaceIcon::SetFaceIcon(std::shared_ptr<Platform::Sprite> sprite) {
    if (Platform::SpriteRenderer* renderer = m_spriteRenderer.get()) renderer->sprite(std::move(sprite));
}

void FaceIcon::Update() {
    const float dt = Platform::Time::deltaTime();
    if (m_time > 0.0f) {
        transform().position(transform().position() + transform().up() * (m_speed * dt));
        if (Platform::SpriteRenderer* renderer = m_spriteRenderer.get()) {
            Platform::Color c = renderer->color();
            c.a = m_existenceTime > 0.0f ? m_time / m_existenceTime + 0.5f : 1.0f;
            renderer->color(c);
        }
    } else {
        Platform::SceneObject::Destroy(&gameObject());
    }
    m_time -= dt;
}

}  // namespace Cupidora
