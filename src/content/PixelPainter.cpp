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

void PixelPainter::Blend(int32_t x, int32_t y, Color color, float coverage) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0.0f) return;
    Color& dst = m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
    const float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
    const float outA = a + dst.a * (1.0f - a);
    if (outA <= 0.0f) return;
    auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1.0f - a)) / outA; };
    dst = Color{mix(color.r, dst.r), mix(color.g, dst.g), mix(color.b, dst.b), outA};
}

void PixelPainter::Fill(const Distance& shape, Color color) { FillGradient(shape, color, color); }

void PixelPainter::FillGradient(const Distance& shape, Color bottom, Color top) {
    // The soft edge reaches half a pixel past the outline; one more pixel keeps rounding safe.
    const int32_t x0 = std::max(0, static_cast<int32_t>(std::floor(shape.min.x)) - 2);
    const int32_t y0 = std::max(0, static_cast<int32_t>(std::floor(shape.min.y)) - 2);
    const int32_t x1 = std::min(m_width, static_cast<int32_t>(std::ceil(shape.max.x)) + 2);
    const int32_t y1 = std::min(m_height, static_cast<int32_t>(std::ceil(shape.max.y)) + 2);
    for (int32_t y = y0; y < y1; ++y) {
        const float t = static_cast<float>(y) / static_cast<float>(std::max(m_height - 1, 1));
        const Color c{bottom.r + (top.r - bottom.r) * t, bottom.g + (top.g - bottom.g) * t,
                      bottom.b + (top.b - bottom.b) * t, bottom.a + (top.a - bottom.a) * t};
        for (int32_t x = x0; x < x1; ++x) {
            const float d = shape.distance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            // One pixel of soft edge keeps the outline smooth at any scale the UI draws it.
            Blend(x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
    }
}

void PixelPainter::Stamp(const Platform::Texture& source, int32_t x, int32_t y, Color tint) {
    if (!source.hasPixels()) return;
    for (int32_t sy = 0; sy < source.height(); ++sy) {
        for (int32_t sx = 0; sx < source.width(); ++sx) {
            const Platform::Color32 p = source.pixels()[static_cast<size_t>(sy * source.width() + sx)];
            const Color c{tint.r * static_cast<float>(p.r) / 255.0f,
                          tint.g * static_cast<float>(p.g) / 255.0f,
                          tint.b * static_cast<float>(p.b) / 255.0f, tint.a};
            Blend(x + sx, y + sy, c, static_cast<float>(p.a) / 255.0f);
        }
    }
}

std::shared_ptr<Platform::Texture> PixelPainter::ToTexture(std::string name) const {
    auto texture = Platform::Texture::Create(std::move(name), m_width, m_height);
    std::vector<Platform::Color32> pixels;
    pixels.reserve(m_pixels.size());
    for (const Color& c : m_pixels) pixels.push_back(Platform::Color32::FromColor(c));
    texture->SetPixels(std::move(pixels));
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
