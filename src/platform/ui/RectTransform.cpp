/*
 * Works out where a UI element stands on the screen from its anchors, pivot, size and scales.
 * ScreenRect is the centre: it asks the parent for its own ScreenRect, and so climbs until a root
 * canvas or a parent without a RectTransform gives the whole screen. The other geometry queries
 * build on that result. No rectangle is cached, so a changed field shows at the next call, and
 * each call pays for the climb.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"

namespace Platform {

// The pivot keeps its value; with a zero size delta and position it does not affect where the
// element lies, unless a local scale shrinks or grows it.
void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition3D = {};
    sizeDelta = {0.0f, 0.0f};
}

RectTransform& RectTransform::Of(SceneObject& object) {
    if (auto* existing = object.GetComponent<RectTransform>()) return *existing;
    return object.AddComponent<RectTransform>();
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Rect RectTransform::ParentScreenRect() const {
    const Transform* parent = transform().parent();
    if (parent != nullptr) {
        if (const auto* parentRect = parent->gameObject().GetComponent<RectTransform>())
            return parentRect->ScreenRect();
    }
    return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Vector2 RectTransform::uiScale() const {
    Vector2 scale{1.0f, 1.0f};
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        // The root canvas's own scale is left out, so a direct child of it inherits 1.
        if (const auto* c = t->gameObject().GetComponent<Canvas>(); c != nullptr && c->isRootCanvas()) break;
        scale.x *= t->localScale().x;
        scale.y *= t->localScale().y;
    }
    return scale;
}

Rect RectTransform::ScreenRect() const {
    // A root canvas covers the screen whatever its own values say.
    if (const auto* own = gameObject().GetComponent<Canvas>(); own != nullptr && own->isRootCanvas()) {
        return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    }
    const Canvas* drawnBy = canvas();
    const float scale = drawnBy != nullptr ? drawnBy->scaleFactor() : 1.0f;
    const Rect parent = ParentScreenRect();
    const Transform* up = transform().parent();
    const RectTransform* parentRect =
        up != nullptr ? up->gameObject().GetComponent<RectTransform>() : nullptr;
    // Starts at the parent because the element's own scale applies to its size only, not to its
    // anchored position.
    const Vector2 inherited = parentRect != nullptr ? parentRect->uiScale() : Vector2{1.0f, 1.0f};
    const Vector3 own = transform().localScale();
    const Vector2 spanMin{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    const Vector2 spanMax{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    // The span comes from the parent's screen rectangle and already holds the scales above; only
    // sizeDelta still needs them.
    const Vector2 size{(spanMax.x - spanMin.x + sizeDelta.x * scale * inherited.x) * own.x,
                       (spanMax.y - spanMin.y + sizeDelta.y * scale * inherited.y) * own.y};
    // The anchor point sits between the two anchors where the pivot sits inside the element.
    const Vector2 anchorPoint{spanMin.x + (spanMax.x - spanMin.x) * pivot.x,
                              spanMin.y + (spanMax.y - spanMin.y) * pivot.y};
    // For a parent 800 wide at 0, both anchors and pivot 0.5, sizeDelta 100, position 10 and scale
    // factor 2: the anchor point is 400, the pivot 420, the size 200 and the left edge 320.
    const Vector2 pivotPoint{anchorPoint.x + anchoredPosition3D.x * scale * inherited.x,
                             anchorPoint.y + anchoredPosition3D.y * scale * inherited.y};
    return {pivotPoint.x - size.x * pivot.x, pivotPoint.y - size.y * pivot.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    const Canvas* drawnBy = canvas();
    const float scale = drawnBy != nullptr && drawnBy->scaleFactor() > 0.0f ? drawnBy->scaleFactor() : 1.0f;
    const Rect screen = ScreenRect();
    const float w = screen.width / scale;
    const float h = screen.height / scale;
    // The origin is the pivot: 200 pixels at scale factor 2 with pivot 0.5 give x -50 and width
    // 100.
    return {-pivot.x * w, -pivot.y * h, w, h};
}

bool RectTransform::ContainsScreenPoint(Vector2 p) const {
    const Rect r = ScreenRect();
    // Width and height may be negative when anchors cross; test against the normalised span.
    const float x0 = r.width >= 0.0f ? r.x : r.x + r.width;
    // A height of -100 at y 300 becomes the span 200 to 300. Points on the edges count as inside.
    const float y0 = r.height >= 0.0f ? r.y : r.y + r.height;
    const float w = r.width >= 0.0f ? r.width : -r.width;
    const float h = r.height >= 0.0f ? r.height : -r.height;
    return p.x >= x0 && p.x <= x0 + w && p.y >= y0 && p.y <= y0 + h;
}

}  // namespace Platform
