#pragma once

#include "game/RisingIcon.h"
#include "platform/render/Sprite.h"

#include <memory>

namespace Cupidora {

// The pleased or displeased face that rises from the heroine after a comparison: opaque for the
// first half of its life, then fading to half, then gone.
class FaceIcon final : public RisingIcon {
public:
    void SetFaceIcon(std::shared_ptr<Platform::Sprite> sprite);

protected:
    [[nodiscard]] float Alpha() const override;
};

}  // namespace Cupidora
