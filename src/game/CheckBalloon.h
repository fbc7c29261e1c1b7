#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/SpriteRenderer.h"

#include <cstdint>
#include <vector>

namespace Cupidora {

// The balloon in which an actor names one hobby during the match check.
class CheckBalloon final : public Platform::Component {
public:
    Platform::Handle<Platform::SpriteRenderer> m_hobbyIcon;

    void SetHobbyId(int32_t hobbyId);

    // An actor's answer: a negative index hides the balloon (-1); otherwise it shows, with the
    // hobby at `index` of `hobbies` when there is one (returned), else with its icon as it was (-1).
    static int32_t ShowHobbyAt(CheckBalloon* balloon, const std::vector<int32_t>& hobbies, int32_t index);
};

}  // namespace Cupidora
