#pragma once

#include "platform/core/Component.h"
#include "platform/ui/TextAnchor.h"

#include <cstdint>

namespace Platform {

// Space inside a layout group's rectangle, in canvas units.
struct RectOffset {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
};

// Places the active children of its object in a row from the left, each at its own size: the
// first `padding.left` units from the left edge, the next `spacing` units after it, and so on.
// Vertically each child sits at the top, the middle or the bottom inside the padding, as the
// row of `childAlignment` says. The layout runs once a frame before drawing, and on demand.
class HorizontalLayoutGroup final : public Component {
public:
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Moves the children into place now.
    void SetLayoutHorizontal();
    // The width the row needs: both paddings, the children and the spaces between them.
    [[nodiscard]] float PreferredWidth() const;

    void LateUpdate() override { SetLayoutHorizontal(); }
};

}  // namespace Platform
