/*
 * Collects the hit graphics of its own object's canvas, or none while disabled.
 */
#include "platform/ui/GraphicRaycaster.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace Platform {

std::vector<Graphic*> GraphicRaycaster::Raycast(Vector2 screenPoint) const {
    std::vector<Graphic*> hits;
    const Canvas* canvas = gameObject().GetComponent<Canvas>();
    if (canvas == nullptr || !isActiveAndEnabled()) return hits;
    const std::vector<Graphic*> graphics = canvas->GraphicsInDrawOrder();
    // The last drawn lies on top: A, B, C drawn in turn and all hit come out C, B, A.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        if ((*it)->RaycastHits(screenPoint)) hits.push_back(*it);
    }
    return hits;
}

}  // namespace Platform
