/*
 * Moves a content rectangle along with a pointer drag. OnBeginDrag records where pointer and
 * content stood, OnDrag places the content from that record, and Clamp limits the result against
 * the view. Pointer positions are in engine pixels and content positions in canvas units, so the
 * canvas scale factor converts between them.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace Platform {

float ScrollRect::ScaleFactor() const {
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
    // Callers divide by this, so a zero or negative factor becomes 1.
    return scale > 0.0f ? scale : 1.0f;
}

void ScrollRect::OnBeginDrag(const PointerEventData& eventData) {
    RectTransform* rect = content.get();
    if (rect == nullptr || !isActiveAndEnabled()) return;
    m_dragging = true;
    m_pointerStart = eventData.position;
    m_contentStart = rect->anchoredPosition();
}

void ScrollRect::OnDrag(const PointerEventData& eventData) {
    RectTransform* rect = content.get();
    if (rect == nullptr || !m_dragging) return;
    const float scale = ScaleFactor();
    // Counted from the start of the drag, not from the last event: after pulling 50 pixels past a
    // limit, the pointer must come back 50 before the content moves again.
    Vector2 position = m_contentStart;
    if (horizontal) position.x += (eventData.position.x - m_pointerStart.x) / scale;
    if (vertical) position.y += (eventData.position.y - m_pointerStart.y) / scale;
    rect->anchoredPosition(Clamp(position));
}

void ScrollRect::OnEndDrag(const PointerEventData& /*eventData*/) { m_dragging = false; }

Vector2 ScrollRect::Clamp(Vector2 position) const {
    RectTransform* rect = content.get();
    if (movementType != MovementType::Clamped || rect == nullptr) return position;
    const RectTransform* view = viewport.get();
    if (view == nullptr) view = gameObject().GetComponent<RectTransform>();
    if (view == nullptr) return position;
    // Where the content would stand, in engine pixels, against the view.
    const float scale = ScaleFactor();
    const Vector2 was = rect->anchoredPosition();
    const Rect now = rect->ScreenRect();
    const Rect box = view->ScreenRect();
    const auto clampAxis = [&](float wanted, float current, float start, float size, float viewStart,
                               float viewSize) {
        // Moves the content's present screen edge by the wanted change, so anchors and pivot need
        // no separate handling.
        const float shifted = start + (wanted - current) * scale;
        // The two cases keep low at or below high, as std::clamp requires. In a view of 100 at 0,
        // content of 300 may start from -200 to 0, and content of 40 from 0 to 60.
        const float low = size >= viewSize ? viewStart + viewSize - size : viewStart;
        const float high = size >= viewSize ? viewStart : viewStart + viewSize - size;
        return current + (std::clamp(shifted, low, high) - start) / scale;
    };
    return {clampAxis(position.x, was.x, now.x, now.width, box.x, box.width),
            clampAxis(position.y, was.y, now.y, now.height, box.y, box.height)};
}

}  // namespace Platform
