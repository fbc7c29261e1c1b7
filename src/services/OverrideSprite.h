#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace BaseSystem {

// Draws the sprite renderer on its object with a texture of its own choosing in place of the
// sprite's, through the renderer's per-renderer property block.
class OverrideSprite final : public Platform::Component {
public:
    Platform::Handle<Platform::SpriteRenderer> m_sprite;
    // Empty until Init has made it.
    std::optional<Platform::MaterialPropertyBlock> m_block;
    std::shared_ptr<Platform::Texture> m_texture;

    // The property id of "_MainTex".
    [[nodiscard]] static int32_t idMainTex();

    [[nodiscard]] const std::shared_ptr<Platform::Texture>& overrideTexture() const { return m_texture; }
    void overrideTexture(std::shared_ptr<Platform::Texture> texture);
    // A new block holding the renderer's current per-renderer properties.
    void Init();

    void Awake() override;
    // After every per-frame step, so the override holds for this frame's drawing.
    void LateUpdate() override;
};

}  // namespace BaseSystem
