#include "content/PixelPainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Cupidora::Content {
namespace {

using Platform::Color;
using Platform::Color32;
using Platform::Vector2;

constexpr int32_t kWidth = 97;
constexpr int32_t kHeight = 75;

// What a fill gives on an empty painter when every pixel is looked at on its own: the colour with
// its alpha scaled by the pixel's cover, the cover being how far the pixel's centre lies inside the
// shape's half-pixel soft edge.
std::vector<Color32> PixelByPixel(const PixelPainter::Distance& shape, Color bottom, Color top) {
    PixelPainter reference(kWidth, kHeight);
    reference.Paint(0, 0, kWidth, kHeight, [&](int32_t x, int32_t y) {
        const float t = static_cast<float>(y) / static_cast<float>(kHeight - 1);
        const Color c{bottom.r + (top.r - bottom.r) * t, bottom.g + (top.g - bottom.g) * t,
                      bottom.b + (top.b - bottom.b) * t, bottom.a + (top.a - bottom.a) * t};
        const float d = shape.distance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
        const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
        if (cover <= 0.0f) return Color{0, 0, 0, 0};
        return Color{c.r, c.g, c.b, std::clamp(c.a * cover, 0.0f, 1.0f)};
    });
    return reference.ToTexture("reference")->pixels();
}

// Fills pass over whole tiles far inside or outside an outline; what they paint must be exactly
// what looking at every pixel gives, for shapes of every kind and size, cut by the painter's edges
// or not, opaque or not, flat or graded.
TEST(PixelPainter, FillsPaintExactlyWhatEveryPixelOnItsOwnWouldGet) {
    const Color rose{0.96f, 0.36f, 0.52f, 1.0f};
    const Color mist{0.2f, 0.6f, 0.9f, 0.55f};
    const struct {
        const char* name;
        PixelPainter::Distance shape;
        Color bottom;
        Color top;
    } cases[] = {
        {"large circle", PixelPainter::Circle({48, 37}, 30), rose, rose},
        {"circle smaller than a tile", PixelPainter::Circle({10.3f, 60.7f}, 2.2f), rose, rose},
        {"circle over the corner", PixelPainter::Circle({2, 3}, 25), mist, rose},
        {"circle far outside", PixelPainter::Circle({-50, -50}, 10), rose, rose},
        {"ring", PixelPainter::Ring({50, 40}, 28, 3), mist, mist},
        {"heart", PixelPainter::Heart({48, 38}, 60), rose, mist},
        {"heart cut by the top", PixelPainter::Heart({70, 70}, 50), rose, rose},
        {"thin diagonal segment", PixelPainter::Segment({3, 5}, {94, 70}, 1.5f), rose, rose},
        {"wide segment", PixelPainter::Segment({20, 60}, {80, 10}, 9), mist, rose},
        {"rounded box", PixelPainter::RoundedBox({45, 35}, {30, 20}, 6), rose, mist},
    };
    for (const auto& c : cases) {
        PixelPainter painter(kWidth, kHeight);
        painter.FillGradient(c.shape, c.bottom, c.top);
        const std::vector<Color32> painted = painter.ToTexture("painted")->pixels();
        const std::vector<Color32> expected = PixelByPixel(c.shape, c.bottom, c.top);
        ASSERT_EQ(painted.size(), expected.size());
        int32_t wrong = 0;
        std::string first;
        for (size_t i = 0; i < painted.size(); ++i) {
            if (painted[i] == expected[i]) continue;
            if (wrong++ == 0) {
                first = " first at (" + std::to_string(i % kWidth) + ", " + std::to_string(i / kWidth) + ")";
            }
        }
        EXPECT_EQ(wrong, 0) << c.name << first;
    }
}

// A translucent fill over an opaque one mixes the two; over nothing it keeps its own colour.
TEST(PixelPainter, ATranslucentFillMixesWithWhatIsUnderItAndKeepsItsColourOverNothing) {
    PixelPainter painter(kWidth, kHeight);
    painter.Fill(PixelPainter::RoundedBox({20, 37}, {15, 30}, 0), Color{1, 0, 0, 1});
    painter.Fill(PixelPainter::RoundedBox({48, 37}, {40, 30}, 0), Color{0, 0, 1, 0.5f});
    const auto pixels = painter.ToTexture("layers")->pixels();
    const auto at = [&](int32_t x, int32_t y) { return pixels[static_cast<size_t>(y * kWidth + x)]; };
    EXPECT_EQ(at(20, 37), (Color32{128, 0, 128, 255})) << "half blue over red";
    EXPECT_EQ(at(70, 37), (Color32{0, 0, 255, 128})) << "half blue over nothing";
    EXPECT_EQ(at(95, 2), (Color32{0, 0, 0, 0})) << "untouched";
}

// Stamping pastes only what lands on the painter, cut at every edge.
TEST(PixelPainter, AStampHangingOverTheEdgesPastesOnlyWhatLandsOnThePainter) {
    auto source = Platform::Texture::Create("stamp", 10, 10);
    std::vector<Color32> opaque(100, Color32{255, 255, 255, 255});
    source->SetPixels(opaque);
    for (const auto& [x, y] : {std::pair{-5, -5}, std::pair{kWidth - 5, kHeight - 5}, std::pair{-20, 10}}) {
        PixelPainter painter(kWidth, kHeight);
        painter.Stamp(*source, x, y, Color{0, 1, 0, 1});
        const auto pixels = painter.ToTexture("stamped")->pixels();
        int32_t covered = 0;
        for (const Color32& p : pixels) covered += p == Color32{0, 255, 0, 255} ? 1 : 0;
        const int32_t w = std::max(0, std::min(x + 10, kWidth) - std::max(x, 0));
        const int32_t h = std::max(0, std::min(y + 10, kHeight) - std::max(y, 0));
        EXPECT_EQ(covered, w * h) << "stamp at (" << x << ", " << y << ")";
    }
}

}  // namespace
}  // namespace Cupidora::Content
