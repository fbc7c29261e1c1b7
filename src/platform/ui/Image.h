#pragma once

#include "platform/ui/Graphic.h"

#include <cstdint>
#include <memory>

namespace Platform {

class Sprite;

// A UI element that draws a sprite, or a flat rectangle of its colour when it has none. A filled
// image draws only the part that its fill amount covers.
class Image final : public Graphic {
public:
    enum class Type : int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod : int32_t {
        Horizontal = 0,
        Vertical = 1,
        Radial90 = 2,
        Radial180 = 3,
        Radial360 = 4
    };
    // Where a fill starts: for Horizontal 0 = left, 1 = right; for Vertical 0 = bottom, 1 = top;
    // for the radial fills 0 = bottom, 1 = right, 2 = top, 3 = left.
    enum class Origin : int32_t { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int32_t fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    [[nodiscard]] float fillAmount() const { return m_fillAmount; }
    // Clamped into 0 to 1.
    void fillAmount(float value);

private:
    float m_fillAmount = 1.0f;
};

}  // namespace Platform
