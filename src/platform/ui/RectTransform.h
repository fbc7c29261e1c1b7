#pragma once

#include "platform/core/Component.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Platform {

class Canvas;
class SceneObject;

// The rectangle of a UI element inside its parent's rectangle. Anchors are fractions of the
// parent's rectangle; the size delta is what the element adds to the anchored span and the
// anchored position places its pivot relative to the anchor point, both in canvas units (screen
// pixels divided by the canvas's scale factor). The y axis points up, as in engine pixels.
class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector3 anchoredPosition3D{};

    [[nodiscard]] Vector2 anchoredPosition() const { return {anchoredPosition3D.x, anchoredPosition3D.y}; }
    void anchoredPosition(Vector2 value) {
        anchoredPosition3D.x = value.x;
        anchoredPosition3D.y = value.y;
    }
    // Stretches the element over its whole parent.
    void Stretch();

    // The element's rectangle in canvas units, relative to its pivot.
    [[nodiscard]] Rect rect() const;
    // The element's rectangle on the screen, in engine pixels (origin bottom-left). The object's
    // local scale (x and y) and those of the elements above it scale the element about its pivot.
    [[nodiscard]] Rect ScreenRect() const;
    // The product of the local scales from this element up to its root canvas (exclusive).
    [[nodiscard]] Vector2 uiScale() const;
    // The canvas that draws this element (the nearest one above it), or nullptr.
    [[nodiscard]] Canvas* canvas() const;
    [[nodiscard]] bool ContainsScreenPoint(Vector2 screenPoint) const;

    // The element of an object, added when it has none yet.
    static RectTransform& Of(SceneObject& object);

private:
    [[nodiscard]] Rect ParentScreenRect() const;
};

}  // namespace Platform
