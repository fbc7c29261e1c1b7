#pragma once

#include "platform/core/Component.h"

namespace Cupidora {

// The drop point's marker on the right podium: shown only while the player may drop a suitor,
// its arrow (the first child holding a sprite) bobbing to catch the eye.
class DropMarker final : public Platform::Component {
public:
    // World units and cycles per second of the bob.
    float m_bobHeight = 0.06f;
    float m_bobSpeed = 1.2f;

    void Start() override;
    void LateUpdate() override;

private:
    float m_arrowY = 0.0f;
};

}  // namespace Cupidora
