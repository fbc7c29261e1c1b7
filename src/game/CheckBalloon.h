#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/SpriteRenderer.h"

#include <cstdint>

namespace Cupidora {

// The balloon in which an actor names one hobby during the match check.
class CheckBalloon final : public Platform::Component {
public:
    Platform::Handle<Platform::SpriteRenderer> m_hobbyIcon;

    void SetHobbyId(int32_t hobbyId);
};

}  // namespace Cupidora
