/*
 * Works out the world box and the texture of a renderer that shows a sprite, falling back to the
 * base box or a null texture when no sprite is set.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Shader.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace Platform {

void SpriteRenderer::sprite(std::shared_ptr<Sprite> value) {
    m_sprite = std::move(value);
    Engine::NoteAppearanceChange();
}

Bounds SpriteRenderer::bounds() const {
    if (m_sprite == nullptr) return Renderer::bounds();
    Bounds local = m_sprite->bounds();
    // Mirroring about the origin moves only the centre: a box from 0 to 2 becomes -2 to 0.
    if (m_flipX) local.center.x = -local.center.x;
    if (m_flipY) local.center.y = -local.center.y;
    return ToWorld(local);
}

std::shared_ptr<Texture> SpriteRenderer::mainTexture() const {
    if (std::shared_ptr<Texture> overridden = propertyBlock().GetTexture(Shader::kMainTex)) return overridden;
    return m_sprite != nullptr ? m_sprite->texture() : nullptr;
}

}  // namespace Platform
