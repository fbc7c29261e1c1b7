#pragma once

#include "platform/math/Color32.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Cupidora::Content {

// Paints generated artwork into a texture: shapes given as signed distance functions (negative
// inside, in pixels), blended over what is there with a one-pixel soft edge. Coordinates are
// pixels with the origin at the bottom-left, like the texture's rows.
class PixelPainter {
public:
    // A shape: its distance function, and the box outside which no pixel can be touched by it,
    // so a fill only visits the pixels near the shape. The distance may change by no more than
    // the distance moved (a true distance, or a lower bound of one, as every shape here gives):
    // fills rely on it to pass over whole tiles far inside or outside the outline.
    struct Distance {
        std::function<float(Platform::Vector2)> distance;
        Platform::Vector2 min;
        Platform::Vector2 max;
    };

    PixelPainter(int32_t width, int32_t height);

    void Fill(const Distance& shape, Platform::Color color);
    // A vertical gradient inside the shape, from `bottom` to `top`.
    void FillGradient(const Distance& shape, Platform::Color bottom, Platform::Color top);
    // Sets every pixel of the rectangle [x0, x1) x [y0, y1) to what `colour` gives for it (opaque
    // fills of patterns, one call a pixel instead of one shape pass each).
    template <class ColourAt>
    void Paint(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const ColourAt& colour) {
        // A template, so the colour of each pixel is a plain inlined call.
        for (int32_t y = std::max(y0, 0); y < std::min(y1, m_height); ++y) {
            Platform::Color* row = &m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width)];
            for (int32_t x = std::max(x0, 0); x < std::min(x1, m_width); ++x) row[x] = colour(x, y);
        }
    }
    // Pastes a texture's pixels with its alpha, its bottom-left corner at (x, y).
    void Stamp(const Platform::Texture& source, int32_t x, int32_t y, Platform::Color tint);

    [[nodiscard]] int32_t width() const { return m_width; }
    [[nodiscard]] int32_t height() const { return m_height; }
    [[nodiscard]] std::shared_ptr<Platform::Texture> ToTexture(std::string name) const;
    // The pixels as a texture holds them.
    [[nodiscard]] std::vector<Platform::Color32> ToPixels() const;

    // Shapes.
    static Distance Circle(Platform::Vector2 centre, float radius);
    static Distance RoundedBox(Platform::Vector2 centre, Platform::Vector2 halfSize, float radius);
    static Distance Segment(Platform::Vector2 a, Platform::Vector2 b, float halfWidth);
    // A heart centred on `centre`, `size` pixels from its lowest point to its top.
    static Distance Heart(Platform::Vector2 centre, float size);
    static Distance Ring(Platform::Vector2 centre, float radius, float halfWidth);

private:
    int32_t m_width;
    int32_t m_height;
    std::vector<Platform::Color> m_pixels;
};

}  // namespace Cupidora::Content
