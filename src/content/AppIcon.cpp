#include "content/AppIcon.h"

#include "content/PixelPainter.h"
#include "platform/core/Log.h"

#include <string>

namespace Cupidora::Content {

using Platform::Color;
using Platform::Vector2;

namespace {

// The title art's heart and arrow (LogoArt) are drawn about this point of its 512 x 640 canvas;
// everything of them lies within this distance of it, the arrow's ends being the farthest.
constexpr Vector2 kLogoCentre{256, 400};
constexpr float kLogoReach = 235.0f;

// Maps the title art's coordinates onto an icon of `side` pixels, the picture centred and kept a
// little inside the safe circle so its soft edge stays inside too.
class LogoToIcon {
public:
    explicit LogoToIcon(float side)
        : m_centre{side * 0.5f, side * 0.5f}, m_scale(side * (AppIcon::kSafeRadius - 0.02f) / kLogoReach) {}

    [[nodiscard]] Vector2 At(Vector2 logo) const { return m_centre + (logo - kLogoCentre) * m_scale; }
    [[nodiscard]] float Length(float logo) const { return logo * m_scale; }

    [[nodiscard]] PixelPainter::Distance Segment(Vector2 a, Vector2 b, float halfWidth) const {
        return PixelPainter::Segment(At(a), At(b), Length(halfWidth));
    }

private:
    Vector2 m_centre;
    float m_scale;
};

}  // namespace

std::shared_ptr<Platform::Texture> AppIcon::Create(int32_t size) {
    if (size < kMinSize || size > kMaxSize) {
        Platform::Log::Error("App icon: a size of " + std::to_string(size) + " pixels is outside " +
                             std::to_string(kMinSize) + " to " + std::to_string(kMaxSize));
        return nullptr;
    }
    PixelPainter p(size, size);
    const LogoToIcon map(static_cast<float>(size));
    p.Paint(0, 0, size, size, [](int32_t, int32_t) { return kBackground; });
    // As the title draws them: the shaft behind the heart, a plum rim around the heart that parts
    // it from the shaft, the heart with its highlight, then the arrow's front, head and feathers.
    p.Fill(map.Segment({70, 270}, {440, 530}, 7), kArrow);
    p.Fill(PixelPainter::Heart(map.At(kLogoCentre + Vector2{0, -8}), map.Length(330)), kBackground);
    p.FillGradient(PixelPainter::Heart(map.At(kLogoCentre), map.Length(320)), kHeartBottom, kHeartTop);
    p.Fill(PixelPainter::Circle(map.At({180, 475}), map.Length(34)), Color{1, 1, 1, 0.45f});
    p.Fill(PixelPainter::Circle(map.At({156, 448}), map.Length(12)), Color{1, 1, 1, 0.6f});
    p.Fill(map.Segment({330, 448}, {440, 530}, 7), kArrow);
    p.Fill(map.Segment({440, 530}, {404, 534}, 9), kArrow);
    p.Fill(map.Segment({440, 530}, {436, 494}, 9), kArrow);
    for (int i = 0; i < 3; ++i) {
        const float o = static_cast<float>(i) * 18.0f;
        p.Fill(map.Segment({70 + o, 270 + o * 0.7f}, {52 + o, 302 + o * 0.7f}, 6), LogoPalette::kRoseLight);
        p.Fill(map.Segment({70 + o, 270 + o * 0.7f}, {100 + o, 252 + o * 0.7f}, 6), LogoPalette::kRoseLight);
    }
    return p.ToTexture("AppIcon" + std::to_string(size));
}

}  // namespace Cupidora::Content
