/*
 * Cuts a validated rectangle out of a texture and derives its quad from it. Create is the gate: it
 * rejects bad input with a logged error, so uvRect and bounds can divide by the texture size and
 * pixelsPerUnit without checks of their own.
 */
#include "platform/render/Sprite.h"

#include "platform/core/Log.h"

#include <cmath>

namespace Platform {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    if (texture == nullptr) {
        Log::Error("Sprite.Create: the texture is null");
        return nullptr;
    }
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    // Written so that NaN fails every test.
    const bool inside = rect.width > 0.0f && rect.height > 0.0f && rect.x >= 0.0f && rect.y >= 0.0f &&
                        rect.xMax() <= w && rect.yMax() <= h;
    if (!inside) {
        Log::Error("Sprite.Create: the rect (" + std::to_string(rect.x) + ", " + std::to_string(rect.y) +
                   ", " + std::to_string(rect.width) + ", " + std::to_string(rect.height) +
                   ") is not inside texture '" + texture->name() + "'");
        return nullptr;
    }
    // The negated test also catches NaN; infinity passes it and needs isfinite, as it would shrink
    // the quad to zero size.
    if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit)) {
        Log::Error("Sprite.Create: pixelsPerUnit must be above 0");
        return nullptr;
    }
    if (!std::isfinite(pivot.x) || !std::isfinite(pivot.y)) {
        Log::Error("Sprite.Create: the pivot is not finite");
        return nullptr;
    }
    // The constructor is private, which std::make_shared could not call.
    return std::shared_ptr<Sprite>(new Sprite(std::move(texture), rect, pivot, pixelsPerUnit));
}

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : m_name(texture->name()),
      m_texture(std::move(texture)),
      m_rect(rect),
      m_pivot(pivot),
      m_pixelsPerUnit(pixelsPerUnit) {}

Rect Sprite::uvRect() const {
    const float w = static_cast<float>(m_texture->width());
    const float h = static_cast<float>(m_texture->height());
    // A rect (64, 32, 128, 64) in a 256 x 128 texture gives (0.25, 0.25, 0.5, 0.5).
    return {m_rect.x / w, m_rect.y / h, m_rect.width / w, m_rect.height / h};
}

Bounds Sprite::bounds() const {
    const Vector3 size{m_rect.width / m_pixelsPerUnit, m_rect.height / m_pixelsPerUnit, 0.0f};
    // With a 200 x 100 rect at 100 pixels per unit and pivot (0, 0), the size is (2, 1) and the
    // centre (1, 0.5).
    const Vector3 center{(0.5f - m_pivot.x) * size.x, (0.5f - m_pivot.y) * size.y, 0.0f};
    return {center, size};
}

}  // namespace Platform
