/*
 * Collects the graphics under a screen point from the canvas on the same object; the list is empty
 * without a canvas or while inactive.
 */
#include "platform/GraphicRaycaster.h"

#include "platform/Canvas.h"
#include "platform/Graphic.h"
#include "platform/SceneObject.h"

namespace Platform {

std::vector<Graphic*> GraphicRaycaster::Raycast(Vector2 screenPoint) const {
    std::vector<Graphic*> hits;
    const Canvas* canvas = gameObject().GetComponent<Canvas>();
    if (canvas == nullptr || !isActiveAndEnabled()) return hits;
    const std::vector<Graphic*> graphics = canvas->GraphicsInDrawOrder();
    // Walks the draw order backwards, so the graphic drawn last comes first.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        if ((*it)->RaycastHits(screenPoint)) hits.push_back(*it);
    }
    return hits;
}

}  // namespace Platform
