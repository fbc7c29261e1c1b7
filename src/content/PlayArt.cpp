/*
 * Paints the play's sprites in code: shapes given as distance functions are filled onto a
 * PixelPainter from back to front, and ToSprite turns the finished canvas into a sprite. Outlines
 * come from filling a shape and then a smaller one over it, so the order of the fills matters. The
 * drawn sprites are made at the first call and held in function statics, so callers share one
 * object and a change to it shows everywhere. The emoji lists are put together anew at each call.
 */
#include "content/PlayArt.h"

#include "content/PixelPainter.h"
#include "platform/ui/Emoji.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace Cupidora::Content {

using Platform::Color;
using Platform::Vector2;
using SpriteRef = PlayArt::SpriteRef;

namespace {

constexpr Color kInk{0.36f, 0.22f, 0.34f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kRose{0.96f, 0.33f, 0.55f, 1.0f};
constexpr Color kRoseLight{1.0f, 0.62f, 0.74f, 1.0f};
// Shared by the balloon body, its tail and the check bubble, so a pixel has the same size in all
// three: a rim of 5 pixels is 0.025 units.
constexpr float kPixelsPerUnit = 200.0f;

SpriteRef ToSprite(const PixelPainter& p, const char* name, Vector2 pivot, float ppu) {
    // The rectangle takes in the whole canvas, so the pivot is a fraction of the canvas, not of
    // the shape on it. The size in units is pixels over `ppu`: 128 pixels at 128 make one unit.
    auto sprite = Platform::Sprite::Create(
        p.ToTexture(name), {0, 0, static_cast<float>(p.width()), static_cast<float>(p.height())}, pivot, ppu);
    if (sprite) sprite->name(name);
    return sprite;
}

// The union of a set of circles and a box: a cloud outline.
PixelPainter::Distance Cloud(float w, float h, float r) {
    const auto box =
        PixelPainter::RoundedBox({w * 0.5f, h * 0.5f}, {w * 0.5f - r, h * 0.5f - r * 1.2f}, r * 0.5f);
    std::vector<PixelPainter::Distance> bumps;
    // The number of gaps between bumps. With r = 30, a width of 162 gives 2 gaps of 51 pixels and
    // 352 gives 8 of 36.5; both are less than a bump's 57 pixels across, so neighbours overlap.
    // The minimum of 2 also keeps the division below away from zero.
    const int across = std::max(2, static_cast<int>((w - 2 * r) / (r * 1.2f)));
    for (int i = 0; i <= across; ++i) {
        const float x = r + (w - 2 * r) * static_cast<float>(i) / static_cast<float>(across);
        bumps.push_back(PixelPainter::Circle({x, h - r}, r * 0.95f));
        bumps.push_back(PixelPainter::Circle({x, r}, r * 0.95f));
    }
    // The smallest distance is that of the union. The box and bumps are captured by value because
    // the function is called after this one has returned.
    return {[box, bumps](Vector2 p) {
                float d = box.distance(p);
                for (const auto& b : bumps) d = std::min(d, b.distance(p));
                return d;
            },
            {0.0f, 0.0f},
            {w, h}};
}

// The shape's outline moved outward by `by` pixels (inward when negative).
PixelPainter::Distance Grow(const PixelPainter::Distance& shape, float by) {
    // Only growth widens the box; a shrunken shape still fits the old one.
    const float reach = std::max(by, 0.0f);
    return {[f = shape.distance, by](Vector2 p) { return f(p) - by; }, shape.min - Vector2{reach, reach},
            shape.max + Vector2{reach, reach}};
}

// A shape drawn anywhere on a canvas of the given size: its box is the whole canvas.
PixelPainter::Distance OnCanvas(std::function<float(Vector2)> distance, float width, float height) {
    return {std::move(distance), {0.0f, 0.0f}, {width, height}};
}

}  // namespace

std::vector<SpriteRef> PlayArt::HobbyIcons() {
    static constexpr const char* kEmoji[] = {
        "\xF0\x9F\x8E\xAE", "\xE2\x9A\xBD",     "\xF0\x9F\x8E\xB8", "\xF0\x9F\x93\x9A", "\xF0\x9F\x8D\xB3",
        "\xF0\x9F\x8E\xA8", "\xF0\x9F\x93\xB7", "\xE2\x9C\x88",     "\xF0\x9F\x8E\xA3", "\xF0\x9F\x8F\x80"};
    std::vector<SpriteRef> icons;
    for (const char* e : kEmoji) icons.push_back(Platform::Emoji::Sprite(e));
    return icons;
}

std::vector<SpriteRef> PlayArt::FaceIcons() {
    return {Platform::Emoji::Sprite("\xF0\x9F\x98\x8D"), Platform::Emoji::Sprite("\xF0\x9F\x98\x9E")};
}

SpriteRef PlayArt::Heart() {
    static const SpriteRef cached = [] {
        PixelPainter p(128, 128);
        p.Fill(PixelPainter::Heart({64, 64}, 118), Color{0.85f, 0.55f, 0.8f, 1.0f});
        // Set 2 pixels higher than the heart behind it, which leaves a rim of 11 pixels under the
        // tip but 7 at the top.
        p.Fill(PixelPainter::Heart({64, 66}, 100), kWhite);
        p.Fill(PixelPainter::Circle({44, 84}, 10), Color{1, 1, 1, 0.9f});
        return ToSprite(p, "Heart", {0.5f, 0.5f}, 128.0f);
    }();
    return cached;
}

SpriteRef PlayArt::BalloonBody(int slots) {
    static SpriteRef cache[2];
    // There are just two bodies: any count above 1 gets the wide one, 360 pixels or 1.8 units
    // across.
    SpriteRef& cached = cache[slots <= 1 ? 0 : 1];
    if (cached) return cached;
    const int w = slots <= 1 ? 170 : 360;
    const int h = 160;
    PixelPainter p(w, h);
    const float r = 30.0f;
    const auto cloud = Cloud(static_cast<float>(w) - 8.0f, static_cast<float>(h) - 8.0f, r);
    // Sampling 4 pixels back moves the cloud 4 pixels right and up, centring it on a canvas 8
    // pixels larger. Its box has to move by the same amount.
    const PixelPainter::Distance shifted{[f = cloud.distance](Vector2 q) {
                                             return f({q.x - 4.0f, q.y - 4.0f});
                                         },
                                         cloud.min + Vector2{4.0f, 4.0f}, cloud.max + Vector2{4.0f, 4.0f}};
    p.Fill(Grow(shifted, 0.0f), kInk);
    p.Fill(Grow(shifted, -5.0f), kWhite);
    cached = ToSprite(p, slots <= 1 ? "BalloonBody1" : "BalloonBody3", {0.5f, 0.0f}, kPixelsPerUnit);
    return cached;
}

SpriteRef PlayArt::BalloonTail() {
    static const SpriteRef cached = [] {
        PixelPainter p(60, 60);
        // Each ink disc goes before its white one, leaving a ring of 4.5 pixels here and 3.5 on
        // the small bubble.
        p.Fill(PixelPainter::Circle({38, 42}, 15), kInk);
        p.Fill(PixelPainter::Circle({38, 42}, 10.5f), kWhite);
        p.Fill(PixelPainter::Circle({50, 14}, 9), kInk);
        p.Fill(PixelPainter::Circle({50, 14}, 5.5f), kWhite);
        return ToSprite(p, "BalloonTail", {0.5f, 1.0f}, kPixelsPerUnit);
    }();
    return cached;
}

SpriteRef PlayArt::CheckBubble() {
    static const SpriteRef cached = [] {
        PixelPainter p(160, 180);
        const auto round = PixelPainter::Circle({80, 100}, 72);
        const auto bubble = OnCanvas(
            [round](Vector2 q) {
                // The round body with a narrowing point underneath.
                const float dx = std::fabs(q.x - 80.0f);
                // The point's half-width grows by 0.55 a row, from 0 at y = 4 to about 25 at y =
                // 50, where the circle is already some 52 wide to each side and hides the cut.
                // Outside those rows the huge value drops out of the minimum.
                const float tip = (q.y >= 4.0f && q.y <= 50.0f) ? dx - (q.y - 4.0f) * 0.55f : 1e9f;
                return std::min(round.distance(q), tip);
            },
            160.0f, 180.0f);
        p.Fill(bubble, kRose);
        p.Fill(Grow(bubble, -6.0f), kWhite);
        return ToSprite(p, "CheckBubble", {0.5f, 0.0f}, kPixelsPerUnit);
    }();
    return cached;
}

SpriteRef PlayArt::GaugeFrame() {
    static const SpriteRef cached = [] {
        PixelPainter p(256, 256);
        p.Fill(PixelPainter::Heart({128, 128}, 240), kWhite);
        p.Fill(PixelPainter::Heart({128, 130}, 212), Color{0.98f, 0.88f, 0.92f, 1.0f});
        return ToSprite(p, "GaugeFrame", {0.5f, 0.5f}, 100.0f);
    }();
    return cached;
}

SpriteRef PlayArt::GaugeFill() {
    static const SpriteRef cached = [] {
        PixelPainter p(256, 256);
        // The same heart, canvas, pivot and scale as the pale inner heart of GaugeFrame, so the
        // two coincide; change them together. The gradient runs over the canvas's rows, not the
        // heart's, so the heart (rows 24 to 236) shows about 9% to 93% of it.
        p.FillGradient(PixelPainter::Heart({128, 130}, 212), kRose, kRoseLight);
        p.Fill(PixelPainter::Circle({86, 170}, 16), Color{1, 1, 1, 0.55f});
        return ToSprite(p, "GaugeFill", {0.5f, 0.5f}, 100.0f);
    }();
    return cached;
}

SpriteRef PlayArt::DropArrow() {
    static const SpriteRef cached = [] {
        PixelPainter p(96, 96);
        const auto arrow = OnCanvas(
            [](Vector2 q) {
                const float dx = std::fabs(q.x - 48.0f);
                // A wedge for the head, its half-width growing from 0 at y = 6 to about 39 at y =
                // 52; the shaft below starts at 50, so the two overlap without a seam.
                const float head = (q.y <= 52.0f && q.y >= 6.0f) ? dx - (q.y - 6.0f) * 0.85f : 1e9f;
                const float shaft = (q.y > 50.0f && q.y <= 90.0f) ? dx - 14.0f : 1e9f;
                return std::min(head, shaft);
            },
            96.0f, 96.0f);
        p.Fill(arrow, kWhite);
        p.Fill(Grow(arrow, -5.0f), Color{1.0f, 0.78f, 0.25f, 1.0f});
        return ToSprite(p, "DropArrow", {0.5f, 0.0f}, 240.0f);
    }();
    return cached;
}

SpriteRef PlayArt::SkyCloud() {
    static const SpriteRef cached = [] {
        PixelPainter p(256, 128);
        const auto puffs = OnCanvas(
            [](Vector2 q) {
                // The puffs are joined before the fill because the colour is translucent: filled
                // one by one, overlaps would reach an alpha of 0.92 + 0.92 * 0.08 = 0.99 and show
                // as patches.
                float d = PixelPainter::RoundedBox({128, 40}, {100, 22}, 20).distance(q);
                d = std::min(d, PixelPainter::Circle({90, 62}, 42).distance(q));
                d = std::min(d, PixelPainter::Circle({150, 70}, 52).distance(q));
                d = std::min(d, PixelPainter::Circle({200, 50}, 32).distance(q));
                return d;
            },
            256.0f, 128.0f);
        p.Fill(puffs, Color{1.0f, 1.0f, 1.0f, 0.92f});
        return ToSprite(p, "SkyCloud", {0.5f, 0.5f}, 256.0f);
    }();
    return cached;
}

SpriteRef PlayArt::Panel() {
    static const SpriteRef cached = [] {
        PixelPainter p(128, 128);
        p.Fill(PixelPainter::RoundedBox({64, 64}, {62, 62}, 30), kRose);
        // Both the half-size and the corner radius shrink, so the rim stays nearly even: 6 pixels
        // along the sides and about 6.4 at the corners.
        p.Fill(PixelPainter::RoundedBox({64, 64}, {56, 56}, 25), Color{1.0f, 0.97f, 0.95f, 1.0f});
        return ToSprite(p, "Panel", {0.5f, 0.5f}, 100.0f);
    }();
    return cached;
}

}  // namespace Cupidora::Content
