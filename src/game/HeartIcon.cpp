/*
 * Starts a heart's life in one call and derives its alpha from what remains.
 */
#include "game/HeartIcon.h"

#include "platform/core/SceneObject.h"

namespace Cupidora {

void HeartIcon::SetHeartIcon(float speed, float time, float scale, Platform::Vector3 offset,
                             Platform::Color color) {
    m_speed = speed;
    m_existenceTime = time;
    m_time = time;
    transform().localScale({scale, scale, 1.0f});
    transform().localPosition(transform().localPosition() + offset);
    if (Platform::SpriteRenderer* renderer = m_spriteRenderer.get()) renderer->color(color);
}

// With 0.1 of 0.4 seconds left this gives 0.25; a zero lifetime gives 0 without dividing.
float HeartIcon::Alpha() const { return m_existenceTime > 0.0f ? m_time / m_existenceTime : 0.0f; }

}  // namespace Cupidora
