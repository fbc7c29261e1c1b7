#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerEvents.h"

#include <cstdint>

namespace Platform {

class RectTransform;

// A view onto a content rectangle that a pointer drags: while a drag lasts, the content's anchored
// position follows the pointer on the axes that scroll. The drag reaches the view through its own
// ray-cast targets or those of its children, so a view whose image takes no pointer events (and
// whose children take none) is not dragged. There is no inertia: the content stays where the
// drag left it. Derived views override the drag steps and call these first.
class ScrollRect : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    enum class MovementType : int32_t {
        // The content goes wherever the pointer takes it.
        Unrestricted = 0,
        // The content never uncovers the view: wider content keeps the view covered, narrower
        // content stays inside it.
        Clamped = 1,
    };

    Handle<RectTransform> content;
    // The rectangle the content is seen through; none means the view's own.
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Unrestricted;

    [[nodiscard]] bool isDragging() const { return m_dragging; }

    void OnBeginDrag(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnEndDrag(const PointerEventData& eventData) override;

private:
    [[nodiscard]] float ScaleFactor() const;
    // The content position the drag asks for, kept inside the view when clamped.
    [[nodiscard]] Vector2 Clamp(Vector2 position) const;

    bool m_dragging = false;
    Vector2 m_pointerStart{};  // engine pixels
    Vector2 m_contentStart{};  // canvas units
};

}  // namespace Platform
