#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

#include <cstdint>

namespace Platform {

// How many screen pixels one canvas unit covers. With ScaleWithScreenSize the canvas is laid
// out for the reference resolution and scaled to the real screen.
class CanvasScaler final : public Component {
public:
    enum class ScaleMode : int32_t {
        ConstantPixelSize = 0,
        ScaleWithScreenSize = 1,
        ConstantPhysicalSize = 2
    };
    enum class ScreenMatchMode : int32_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height, values between blend the two in log space.
    float matchWidthOrHeight = 0.0f;
    // Used by ConstantPixelSize.
    float scaleFactor = 1.0f;
    // Used by ConstantPhysicalSize: the canvas unit is one point (1/72 inch).
    float defaultDpi = 96.0f;

    [[nodiscard]] float ComputeScaleFactor() const;
};

}  // namespace Platform
