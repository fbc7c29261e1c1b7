#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

#include <vector>

namespace Platform {

class Graphic;

// Lets the UI elements of the canvas on its object receive pointer events.
class GraphicRaycaster final : public Component {
public:
    // The ray-cast targets under a screen point (engine pixels), topmost first.
    [[nodiscard]] std::vector<Graphic*> Raycast(Vector2 screenPoint) const;
};

}  // namespace Platform
