#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace Platform {

class Canvas;
class RectTransform;

// A visible UI element: something drawn in its rectangle with a colour.
class Graphic : public Component {
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    // Whether pointer events stop at this element.
    bool raycastTarget = true;

    void Awake() override;

    [[nodiscard]] RectTransform& rectTransform() const;
    [[nodiscard]] Canvas* canvas() const;
    // A ray-cast target, enabled on an active object, whose rectangle holds the point.
    [[nodiscard]] bool RaycastHits(Vector2 screenPoint) const;
};

}  // namespace Platform
