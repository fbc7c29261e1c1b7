/*
 * Swaps a sprite renderer's texture through a property block: Awake fills the block from the
 * renderer, the setter changes only the block, and LateUpdate hands it to the renderer.
 */
#include "services/OverrideSprite.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Shader.h"

namespace BaseSystem {

int32_t OverrideSprite::idMainTex() {
    static const int32_t id = Platform::Shader::PropertyToID("_MainTex");
    return id;
}

void OverrideSprite::overrideTexture(std::shared_ptr<Platform::Texture> texture) {
    m_texture = std::move(texture);
    if (!m_block) Init();
    m_block->SetTexture(idMainTex(), m_texture);
}

void OverrideSprite::Init() {
    m_block.emplace();
    m_sprite = gameObject().GetComponent<Platform::SpriteRenderer>();
    // Starting from the current properties keeps them when LateUpdate sets the whole block.
    if (const Platform::SpriteRenderer* sprite = m_sprite.get()) sprite->GetPropertyBlock(*m_block);
}

void OverrideSprite::Awake() {
    Init();
    // A texture set before creation takes effect at once.
    overrideTexture(m_texture);
}

void OverrideSprite::LateUpdate() {
    Platform::SpriteRenderer* sprite = m_sprite.get();
    if (sprite != nullptr && m_block) sprite->SetPropertyBlock(*m_block);
}

}  // namespace BaseSystem
