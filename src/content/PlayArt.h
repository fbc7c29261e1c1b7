#pragma once

#include "platform/render/Sprite.h"

#include <memory>
#include <vector>

namespace Cupidora::Content {

// The play's sprites: hobby and face emoji, the heart, balloon bodies, the gauge and the drop
// marker, all drawn in code.
class PlayArt {
public:
    PlayArt() = delete;

    using SpriteRef = std::shared_ptr<Platform::Sprite>;

    // Game pad, ball, guitar, books, frying pan, palette, camera, plane, fishing, basketball.
    [[nodiscard]] static std::vector<SpriteRef> HobbyIcons();
    // 0: pleased, 1: displeased.
    [[nodiscard]] static std::vector<SpriteRef> FaceIcons();
    // One world unit wide, pale so a tint gives its colour.
    [[nodiscard]] static SpriteRef Heart();
    // A thought bubble for `slots` icons, its pivot at the bottom centre; 0.8 units tall.
    [[nodiscard]] static SpriteRef BalloonBody(int slots);
    // The two small bubbles under a thought bubble, pointing down to the right; pivot at the top.
    [[nodiscard]] static SpriteRef BalloonTail();
    // A round speech bubble with its point at the bottom; pivot at the point.
    [[nodiscard]] static SpriteRef CheckBubble();
    // The gauge: a heart outline, and the heart that fills it.
    [[nodiscard]] static SpriteRef GaugeFrame();
    [[nodiscard]] static SpriteRef GaugeFill();
    // A down arrow over the drop point.
    [[nodiscard]] static SpriteRef DropArrow();
    // A soft white cloud for the sky, one unit wide.
    [[nodiscard]] static SpriteRef SkyCloud();
    // A rounded panel for the windows.
    [[nodiscard]] static SpriteRef Panel();
};

}  // namespace Cupidora::Content
