/*
 * Registers a UI element with the engine and tests pointer hits against its rectangle; rectangle
 * and canvas are looked up on each call, not stored.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

void Graphic::Awake() {
    (void)RectTransform::Of(gameObject());
    if (Engine* engine = Engine::Current()) engine->Register(ComponentKind::Graphic, this);
}

RectTransform& Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

bool Graphic::RaycastHits(Vector2 screenPoint) const {
    // The flags come first, so a disabled element skips the rectangle lookup.
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    return rectTransform().ContainsScreenPoint(screenPoint);
}

}  // namespace Platform
