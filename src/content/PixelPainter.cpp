#include "content/PixelPainter.h"

#include <algorithm>
#include <cmath>

namespace Cupidora::Content {

using Platform::Color;
using Platform::Vector2;

PixelPainter::PixelPainter(int32_t width, int32_t height)
    : m_width(std::max(width, 1)),
      m_height(std::max(height, 1)),
      m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), Color{0, 0, 0, 0}) {}

namespace {

// `color` over `dst` at `coverage` (0 to 1), "over" as alpha compositing has it.
inline void BlendInto(Color& dst, Color color, float coverage) {
    if (coverage <= 0.0f) return;
    const float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
    if (a >= 1.0f || dst.a <= 0.0f) {
        // Nothing of what was there shows through: the source as it is, with its own alpha.
        dst = Color{color.r, color.g, color.b, a};
        return;
    }
    const float outA = a + dst.a * (1.0f - a);
    auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1.0f - a)) / outA; };
    dst = Color{mix(color.r, dst.r), mix(color.g, dst.g), mix(color.b, dst.b), outA};
}

}  // namespace

void PixelPainter::Fill(const Distance& shape, Color color) { FillGradient(shape, color, color); }

void PixelPainter::FillGradient(const Distance& shape, Color bottom, Color top) {
    // The soft edge reaches half a pixel past the outline; one more pixel keeps rounding safe.
    const int32_t x0 = std::max(0, static_cast<int32_t>(std::floor(shape.min.x)) - 2);
    const int32_t y0 = std::max(0, static_cast<int32_t>(std::floor(shape.min.y)) - 2);
    const int32_t x1 = std::min(m_width, static_cast<int32_t>(std::ceil(shape.max.x)) + 2);
    const int32_t y1 = std::min(m_height, static_cast<int32_t>(std::ceil(shape.max.y)) + 2);
    const auto rowColour = [&](int32_t y) {
        const float t = static_cast<float>(y) / static_cast<float>(std::max(m_height - 1, 1));
        return Color{bottom.r + (top.r - bottom.r) * t, bottom.g + (top.g - bottom.g) * t,
                     bottom.b + (top.b - bottom.b) * t, bottom.a + (top.a - bottom.a) * t};
    };
    // A shape's distance changes by at most one pixel per pixel, so one sample at the centre of a
    // tile says whether every pixel of it lies outside the soft edge (nothing to do) or inside it
    // (full cover); only the tiles the outline crosses need a sample a pixel.
    constexpr int32_t kTile = 8;
    const float reach = static_cast<float>(kTile) * 0.70710678f + 0.5f;
    for (int32_t ty = y0; ty < y1; ty += kTile) {
        const int32_t ey = std::min(ty + kTile, y1);
        for (int32_t tx = x0; tx < x1; tx += kTile) {
            const int32_t ex = std::min(tx + kTile, x1);
            const float centre =
                shape.distance({static_cast<float>(tx + ex) * 0.5f, static_cast<float>(ty + ey) * 0.5f});
            if (centre >= reach) continue;
            const bool inside = centre <= -reach;
            for (int32_t y = ty; y < ey; ++y) {
                const Color c = rowColour(y);
                Color* row = &m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width)];
                for (int32_t x = tx; x < ex; ++x) {
                    // One pixel of soft edge keeps the outline smooth at any scale the UI draws it.
                    const float coverage =
                        inside ? 1.0f
                               : std::clamp(0.5f - shape.distance({static_cast<float>(x) + 0.5f,
                                                                   static_cast<float>(y) + 0.5f}),
                                            0.0f, 1.0f);
                    BlendInto(row[x], c, coverage);
                }
            }
        }
    }
}

void PixelPainter::Stamp(const Platform::Texture& source, int32_t x, int32_t y, Color tint) {
    if (!source.hasPixels()) return;
    // Only the part of the source that lands on this painter.
    const int32_t sx0 = std::max(0, -x);
    const int32_t sy0 = std::max(0, -y);
    const int32_t sx1 = std::min(source.width(), m_width - x);
    const int32_t sy1 = std::min(source.height(), m_height - y);
    for (int32_t sy = sy0; sy < sy1; ++sy) {
        const Platform::Color32* from =
            &source.pixels()[static_cast<size_t>(sy) * static_cast<size_t>(source.width())];
        Color* row = &m_pixels[static_cast<size_t>(y + sy) * static_cast<size_t>(m_width)];
        for (int32_t sx = sx0; sx < sx1; ++sx) {
            const Platform::Color32 p = from[sx];
            if (p.a == 0) continue;
            const Color c{tint.r * static_cast<float>(p.r) / 255.0f,
                          tint.g * static_cast<float>(p.g) / 255.0f,
                          tint.b * static_cast<float>(p.b) / 255.0f, tint.a};
            BlendInto(row[x + sx], c, static_cast<float>(p.a) / 255.0f);
        }
    }
}

std::vector<Platform::Color32> PixelPainter::ToPixels() const {
    std::vector<Platform::Color32> pixels(m_pixels.size());
    for (size_t i = 0; i < m_pixels.size(); ++i) pixels[i] = Platform::Color32::FromColor(m_pixels[i]);
    return pixels;
}

std::shared_ptr<Platform::Texture> PixelPainter::ToTexture(std::string name) const {
    auto texture = Platform::Texture::CreateWithoutPixels(std::move(name), m_width, m_height);
    texture->SetPixels(ToPixels());
    texture->filterMode(Platform::FilterMode::Bilinear);
    texture->wrapMode(Platform::TextureWrapMode::Clamp);
    return texture;
}

PixelPainter::Distance PixelPainter::Circle(Vector2 centre, float radius) {
    return {[=](Vector2 p) { return (p - centre).magnitude() - radius; }, centre - Vector2{radius, radius},
            centre + Vector2{radius, radius}};
}

PixelPainter::Distance PixelPainter::Ring(Vector2 centre, float radius, float halfWidth) {
    const float reach = radius + halfWidth;
    return {[=](Vector2 p) { return std::fabs((p - centre).magnitude() - radius) - halfWidth; },
            centre - Vector2{reach, reach}, centre + Vector2{reach, reach}};
}

PixelPainter::Distance PixelPainter::RoundedBox(Vector2 centre, Vector2 halfSize, float radius) {
    return {[=](Vector2 p) {
                const float qx = std::fabs(p.x - centre.x) - halfSize.x + radius;
                const float qy = std::fabs(p.y - centre.y) - halfSize.y + radius;
                const float outside = Vector2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.magnitude();
                return outside + std::min(std::max(qx, qy), 0.0f) - radius;
            },
            centre - halfSize, centre + halfSize};
}

PixelPainter::Distance PixelPainter::Segment(Vector2 a, Vector2 b, float halfWidth) {
    return {[=](Vector2 p) {
                const Vector2 pa = p - a;
                const Vector2 ba = b - a;
                const float len2 = ba.x * ba.x + ba.y * ba.y;
                const float h =
                    len2 > 0.0f ? std::clamp((pa.x * ba.x + pa.y * ba.y) / len2, 0.0f, 1.0f) : 0.0f;
                return (pa - ba * h).magnitude() - halfWidth;
            },
            Vector2{std::min(a.x, b.x) - halfWidth, std::min(a.y, b.y) - halfWidth},
            Vector2{std::max(a.x, b.x) + halfWidth, std::max(a.y, b.y) + halfWidth}};
}

PixelPainter::Distance PixelPainter::Heart(Vector2 centre, float size) {
    // A square standing on its corner with a circle on each upper edge. With side a the heart is
    // 1.5607 a high, from -0.7071 a (the tip) to 0.8536 a about the square's centre.
    const float a = size / 1.5607f;
    const float r = a * 0.5f;
    const float c = a * 0.35355339f;
    const Vector2 origin{centre.x, centre.y - 0.0732f * a};
    // Every point lies within a of the origin: the square's corners at 0.7071 a, the lobes'
    // centres at 0.5 a with radius 0.5 a.
    return {[=](Vector2 p) {
                const Vector2 q = p - origin;
                const float u = (q.x + q.y) * 0.70710678f;
                const float v = (q.y - q.x) * 0.70710678f;
                const float dx = std::fabs(u) - r;
                const float dy = std::fabs(v) - r;
                const float square = Vector2{std::max(dx, 0.0f), std::max(dy, 0.0f)}.magnitude() +
                                     std::min(std::max(dx, dy), 0.0f);
                const float left = (q - Vector2{-c, c}).magnitude() - r;
                const float right = (q - Vector2{c, c}).magnitude() - r;
                return std::min(square, std::min(left, right));
            },
            origin - Vector2{a, a}, origin + Vector2{a, a}};
}

}  // namespace Cupidora::Content
