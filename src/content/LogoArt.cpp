#include "content/LogoArt.h"

#include "content/PixelPainter.h"

namespace Cupidora::Content {

using Platform::Color;
using Platform::Vector2;

namespace {

constexpr Color kRose{0.96f, 0.36f, 0.52f, 1.0f};
constexpr Color kRoseLight{1.0f, 0.58f, 0.68f, 1.0f};
constexpr Color kGold{1.0f, 0.78f, 0.30f, 1.0f};
constexpr Color kCream{1.0f, 0.97f, 0.92f, 1.0f};
constexpr Color kPlum{0.42f, 0.22f, 0.38f, 1.0f};

std::shared_ptr<Platform::Sprite> ToSprite(const PixelPainter& painter, const char* name) {
    auto texture = painter.ToTexture(name);
    return Platform::Sprite::Create(texture, {0, 0, static_cast<float>(painter.width()), static_cast<float>(painter.height())});
}

}  // namespace

std::shared_ptr<Platform::Sprite> LogoArt::TitleSprite() {
    PixelPainter p(512, 512);
    const Vector2 centre{256, 270};
    // Arrow shaft behind the heart, from lower left to upper right.
    p.Fill(PixelPainter::Segment({70, 140}, {440, 400}, 7), kGold);
    p.Fill(PixelPainter::Heart(centre + Vector2{0, -8}, 330), kPlum);
    p.FillGradient(PixelPainter::Heart(centre, 320), kRose, kRoseLight);
    // A soft highlight on the upper left lobe.
    p.Fill(PixelPainter::Circle({180, 345}, 34), Color{1, 1, 1, 0.45f});
    p.Fill(PixelPainter::Circle({156, 318}, 12), Color{1, 1, 1, 0.6f});
    // The arrow's front over the heart: head at the upper right, feathers at the lower left.
    p.Fill(PixelPainter::Segment({330, 318}, {440, 400}, 7), kGold);
    p.Fill(PixelPainter::Segment({440, 400}, {404, 404}, 9), kGold);
    p.Fill(PixelPainter::Segment({440, 400}, {436, 364}, 9), kGold);
    for (int i = 0; i < 3; ++i) {
        const float o = static_cast<float>(i) * 18.0f;
        p.Fill(PixelPainter::Segment({70 + o, 140 + o * 0.7f}, {52 + o, 172 + o * 0.7f}, 6), kCream);
        p.Fill(PixelPainter::Segment({70 + o, 140 + o * 0.7f}, {100 + o, 122 + o * 0.7f}, 6), kCream);
    }
    return ToSprite(p, "LogoTitle");
}

std::shared_ptr<Platform::Sprite> LogoArt::StudioMarkSprite() {
    PixelPainter p(256, 256);
    const Vector2 centre{128, 128};
    p.Fill(PixelPainter::Circle(centre, 120), kPlum);
    p.FillGradient(PixelPainter::Circle(centre, 108), Color{0.55f, 0.33f, 0.55f, 1}, Color{0.72f, 0.46f, 0.70f, 1});
    p.Fill(PixelPainter::Ring(centre, 92, 4), kCream);
    // A small heart with a quill stroke through it.
    p.Fill(PixelPainter::Heart(centre, 96), kCream);
    p.Fill(PixelPainter::Segment({92, 86}, {176, 178}, 5), kGold);
    return ToSprite(p, "LogoStudioMark");
}

}  // namespace Cupidora::Content
