/*
 * Lines up an object's active child rectangles by writing their anchors and anchored positions,
 * and adds up the width such a row takes. Both passes go through ForEachChild, so placing and
 * measuring count the same children; a child without a RectTransform takes no room and no spacing.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {

// The children that take part: active, with a rectangle.
template <class Each>
void ForEachChild(const Transform& parent, Each each) {
    for (int32_t i = 0; i < parent.childCount(); ++i) {
        Transform* child = parent.GetChild(i);
        if (child == nullptr || !child->gameObject().activeSelf()) continue;
        if (auto* rect = child->gameObject().GetComponent<RectTransform>()) each(*rect);
    }
}

}  // namespace

void HorizontalLayoutGroup::SetLayoutHorizontal() {
    float x = static_cast<float>(padding.left);
    const auto row = static_cast<int32_t>(childAlignment) / 3;  // 0 upper, 1 middle, 2 lower
    const float anchorY = row == 0 ? 1.0f : (row == 1 ? 0.5f : 0.0f);
    ForEachChild(transform(), [&](RectTransform& child) {
        const Vector2 size = child.sizeDelta;
        // Both anchors meet in one point on the parent's left edge, so no parent width is added to
        // the child's sizeDelta.
        child.anchorMin = {0.0f, anchorY};
        child.anchorMax = {0.0f, anchorY};
        float y = 0.0f;
        if (row == 0) y = -(static_cast<float>(padding.top) + size.y * (1.0f - child.pivot.y));
        if (row == 1)
            y = static_cast<float>(padding.bottom - padding.top) * 0.5f + (child.pivot.y - 0.5f) * size.y;
        if (row == 2) y = static_cast<float>(padding.bottom) + size.y * child.pivot.y;
        // With padding.left 10, spacing 5 and two children 100 wide with pivot 0.5, the pivots
        // land at x 60 and 165.
        child.anchoredPosition({x + size.x * child.pivot.x, y});
        x += size.x + spacing;
    });
}

float HorizontalLayoutGroup::PreferredWidth() const {
    float width = static_cast<float>(padding.left + padding.right);
    int32_t count = 0;
    ForEachChild(transform(), [&](RectTransform& child) {
        width += child.sizeDelta.x;
        ++count;
    });
    if (count > 1) width += spacing * static_cast<float>(count - 1);
    return width;
}

}  // namespace Platform
