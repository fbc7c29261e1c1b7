#pragma once

#include "platform/math/Color.h"
#include "platform/render/Renderer.h"

#include <memory>

namespace Platform {

class Sprite;

// Draws a sprite as a quad in the object's x-y plane, tinted by `color` (an alpha of 1 or more
// draws opaque; the backend clamps) and mirrored about the object's origin by the flips. A
// property block's "_MainTex" replaces the sprite's texture while keeping its rect.
class SpriteRenderer final : public Renderer {
public:
    [[nodiscard]] RendererKind kind() const override { return RendererKind::Sprite; }

    [[nodiscard]] const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void sprite(std::shared_ptr<Sprite> value);
    [[nodiscard]] Color color() const { return m_color; }
    void color(Color value) { m_color = value; }
    [[nodiscard]] bool flipX() const { return m_flipX; }
    void flipX(bool value) { m_flipX = value; }
    [[nodiscard]] bool flipY() const { return m_flipY; }
    void flipY(bool value) { m_flipY = value; }

    // The sprite's box in world space, flips applied; without a sprite, zero size at the
    // object's position.
    [[nodiscard]] Bounds bounds() const override;
    // The property block's "_MainTex" when set, else the sprite's texture.
    [[nodiscard]] std::shared_ptr<Texture> mainTexture() const override;

protected:
    [[nodiscard]] const char* defaultShaderName() const override { return "Cupidora/Sprite"; }

private:
    std::shared_ptr<Sprite> m_sprite;
    Color m_color = Color::white();
    bool m_flipX = false;
    bool m_flipY = false;
};

}  // namespace Platform
