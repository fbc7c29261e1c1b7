#pragma once

#include "game/RisingIcon.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace Cupidora {

// One of the pink hearts that rise around the heroine when the game is cleared, fading from
// opaque to clear over its life.
class HeartIcon final : public RisingIcon {
public:
    void SetHeartIcon(float speed, float time, float scale, Platform::Vector3 offset, Platform::Color color);

protected:
    [[nodiscard]] float Alpha() const override;
};

}  // namespace Cupidora
