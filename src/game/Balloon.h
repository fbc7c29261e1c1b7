#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"

#include <cstdint>
#include <vector>

namespace Cupidora {

// An actor's thinking balloon: icon slots showing hobbies, and body parts laid out above or
// below the actor and mirrored to the other side.
class Balloon final : public Platform::Component {
public:
    enum class LinePositionEnum : int32_t { Top = 0, Middle = 1, Bottom = 2 };

    std::vector<Platform::Handle<Platform::SpriteRenderer>> m_hobbyIcon;
    bool m_isMirror = false;
    LinePositionEnum m_linePositionEnum = LinePositionEnum::Middle;
    std::vector<Platform::Handle<Platform::SceneObject>> m_balloons;

    // Slot 0 shows the hobby.
    void SetHobbyId(int32_t hobbyId);
    // Slots 0 to n - 1 show the n hobbies in a random order.
    void SetHobbyId(const std::vector<int32_t>& hobbyIds);

    void Start() override;

private:
    void LayOut();
    void Mirror();
    void ShowInSlot(size_t slot, int32_t hobbyId);

    std::vector<int32_t> m_working;
};

}  // namespace Cupidora
