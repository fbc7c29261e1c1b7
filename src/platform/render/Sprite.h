#pragma once

#include "platform/math/Bounds.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>

namespace Platform {

// A rectangle of a texture drawn as a quad. Shared like the texture it cuts from.
class Sprite {
public:
    // `rect` is in texture pixels from the bottom left, `pivot` normalized within the rect
    // ((0.5, 0.5) is the centre), `pixelsPerUnit` texture pixels per world unit. A null texture,
    // a rect that is empty or leaves the texture, or a non-positive ppu: an error and nullptr.
    [[nodiscard]] static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                                        Vector2 pivot = {0.5f, 0.5f},
                                                        float pixelsPerUnit = 100.0f);

    [[nodiscard]] const std::string& name() const { return m_name; }
    void name(std::string value) { m_name = std::move(value); }
    [[nodiscard]] const std::shared_ptr<Texture>& texture() const { return m_texture; }
    [[nodiscard]] Rect rect() const { return m_rect; }
    [[nodiscard]] Vector2 pivot() const { return m_pivot; }
    [[nodiscard]] float pixelsPerUnit() const { return m_pixelsPerUnit; }
    // The rect in texture coordinates (0 to 1), what a backend puts in the quad's uv.
    [[nodiscard]] Rect uvRect() const;
    // In the sprite's local space, world units: the pivot sits at the origin, z is flat.
    [[nodiscard]] Bounds bounds() const;

private:
    Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit);

    std::string m_name;
    std::shared_ptr<Texture> m_texture;
    Rect m_rect;
    Vector2 m_pivot;
    float m_pixelsPerUnit = 100.0f;
};

}  // namespace Platform
