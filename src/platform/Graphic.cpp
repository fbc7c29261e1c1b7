/*
 * Registers a UI element with the engine when it wakes, and tells whether a screen point hits its
 * rectangle.
 */
#include "platform/Graphic.h"

#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"

namespace Platform {

void Graphic::Awake() {
    (void)RectTransform::Of(gameObject());
    if (Engine* engine = Engine::Current()) engine->Register(ComponentKind::Graphic, this);
}

RectTransform& Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

bool Graphic::RaycastHits(Vector2 screenPoint) const {
    // Both conditions come before the geometry, so a disabled graphic or one that is no raycast
    // target cannot be hit anywhere.
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    return rectTransform().ContainsScreenPoint(screenPoint);
}

}  // namespace Platform
