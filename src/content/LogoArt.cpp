#include "content/LogoArt.h"

#include "content/LogoPalette.h"
#include "content/PixelPainter.h"
#include "platform/ui/FontLibrary.h"

#include <string_view>
#include <utility>

namespace Cupidora::Content {

using Platform::Color;
using Platform::Vector2;

namespace {

constexpr Color kRose = LogoPalette::kRose;
constexpr Color kRoseLight = LogoPalette::kRoseLight;
constexpr Color kGold = LogoPalette::kGold;
constexpr Color kCream = LogoPalette::kCream;
constexpr Color kPlum = LogoPalette::kPlum;

std::shared_ptr<Platform::Sprite> ToSprite(const PixelPainter& painter, const char* name) {
    auto texture = painter.ToTexture(name);
    return Platform::Sprite::Create(
        texture, {0, 0, static_cast<float>(painter.width()), static_cast<float>(painter.height())});
}

// Bakes a word into the painter, centred on `centreX` with its baseline box at `bottom`, with a
// soft darker outline under it so it reads on any background.
void PaintWord(PixelPainter& p, std::string_view word, float pixelSize, float centreX, float bottom,
               Color fill, Color outline) {
    const auto text = Platform::FontLibrary::RasterizeToTexture(word, pixelSize, Color{1, 1, 1, 1});
    if (!text || text->width() <= 1) return;
    const int32_t x = static_cast<int32_t>(centreX) - text->width() / 2;
    const int32_t y = static_cast<int32_t>(bottom);
    for (const auto& [dx, dy] :
         {std::pair{-3, 0}, std::pair{3, 0}, std::pair{0, -3}, std::pair{0, 3}, std::pair{2, -4}}) {
        p.Stamp(*text, x + dx, y + dy, outline);
    }
    p.Stamp(*text, x, y, fill);
}

}  // namespace

std::shared_ptr<Platform::Sprite> LogoArt::TitleSprite() {
    PixelPainter p(512, 640);
    const Vector2 centre{256, 400};
    // Arrow shaft behind the heart, from lower left to upper right.
    p.Fill(PixelPainter::Segment({70, 270}, {440, 530}, 7), kGold);
    p.Fill(PixelPainter::Heart(centre + Vector2{0, -8}, 330), kPlum);
    p.FillGradient(PixelPainter::Heart(centre, 320), kRose, kRoseLight);
    // A soft highlight on the upper left lobe.
    p.Fill(PixelPainter::Circle({180, 475}, 34), Color{1, 1, 1, 0.45f});
    p.Fill(PixelPainter::Circle({156, 448}, 12), Color{1, 1, 1, 0.6f});
    // The arrow's front over the heart: head at the upper right, feathers at the lower left.
    p.Fill(PixelPainter::Segment({330, 448}, {440, 530}, 7), kGold);
    p.Fill(PixelPainter::Segment({440, 530}, {404, 534}, 9), kGold);
    p.Fill(PixelPainter::Segment({440, 530}, {436, 494}, 9), kGold);
    for (int i = 0; i < 3; ++i) {
        const float o = static_cast<float>(i) * 18.0f;
        p.Fill(PixelPainter::Segment({70 + o, 270 + o * 0.7f}, {52 + o, 302 + o * 0.7f}, 6), kRoseLight);
        p.Fill(PixelPainter::Segment({70 + o, 270 + o * 0.7f}, {100 + o, 252 + o * 0.7f}, 6), kRoseLight);
    }
    PaintWord(p, "Cupidora", 100, 256, 48, kRose, kPlum);
    return ToSprite(p, "LogoTitle");
}

std::shared_ptr<Platform::Sprite> LogoArt::StudioMarkSprite() {
    PixelPainter p(256, 320);
    const Vector2 centre{128, 192};
    p.Fill(PixelPainter::Circle(centre, 120), kPlum);
    p.FillGradient(PixelPainter::Circle(centre, 108), Color{0.55f, 0.33f, 0.55f, 1},
                   Color{0.72f, 0.46f, 0.70f, 1});
    p.Fill(PixelPainter::Ring(centre, 92, 4), kCream);
    // A small heart with a few golden twinkles around it.
    p.Fill(PixelPainter::Heart(centre, 96), kCream);
    p.Fill(PixelPainter::Circle({184, 246}, 9), kGold);
    p.Fill(PixelPainter::Circle({204, 222}, 5), kGold);
    p.Fill(PixelPainter::Circle({70, 150}, 6), kGold);
    PaintWord(p, "QUORVEL", 34, 128, 8, kPlum, kCream);
    return ToSprite(p, "LogoStudioMark");
}

}  // namespace Cupidora::Content
