#pragma once

#include "platform/render/Sprite.h"

#include <memory>

namespace Cupidora::Content {

// The two logo images of the logo scene, generated: the game's title (a heart pierced by
// Cupid's arrow) and the studio's mark (a round badge).
class LogoArt {
public:
    LogoArt() = delete;

    [[nodiscard]] static std::shared_ptr<Platform::Sprite> TitleSprite();
    [[nodiscard]] static std::shared_ptr<Platform::Sprite> StudioMarkSprite();
};

}  // namespace Cupidora::Content
