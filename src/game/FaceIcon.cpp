/*
 * Gives a rising icon its face sprite and derives its opacity from its remaining share of time.
 */
#include "game/FaceIcon.h"

namespace Cupidora {

void FaceIcon::SetFaceIcon(std::shared_ptr<Platform::Sprite> sprite) {
    if (Platform::SpriteRenderer* renderer = m_spriteRenderer.get()) renderer->sprite(std::move(sprite));
}

// The ratio plus 0.5 passes 1 while the ratio is above one half: 0.8 gives 1.3, 0.5 gives 1.0, 0
// gives 0.5. A zero lifetime skips the division and stays opaque.
float FaceIcon::Alpha() const { return m_existenceTime > 0.0f ? m_time / m_existenceTime + 0.5f : 1.0f; }

}  // namespace Cupidora
