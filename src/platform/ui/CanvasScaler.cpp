/*
 * Turns the scale mode and current screen into one factor; only ScaleWithScreenSize gets past the
 * first switch to compare the screen with the reference resolution.
 */
#include "platform/ui/CanvasScaler.h"

#include "platform/core/Screen.h"

#include <algorithm>
#include <cmath>

namespace Platform {

float CanvasScaler::ComputeScaleFactor() const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor > 0.0f ? scaleFactor : 1.0f;
        case ScaleMode::ConstantPhysicalSize: {
            const float dpi = Screen::dpi() > 0.0f ? Screen::dpi() : defaultDpi;
            return dpi / 72.0f;
        }
        case ScaleMode::ScaleWithScreenSize:
            break;
    }
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const float wx = static_cast<float>(Screen::width()) / referenceResolution.x;
    const float wy = static_cast<float>(Screen::height()) / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            // With ratios 2 and 1, Expand takes 1, so the whole reference area fits, and Shrink
            // takes 2.
            return std::min(wx, wy);
        case ScreenMatchMode::Shrink:
            return std::max(wx, wy);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms lets opposite ratios cancel: 2 and 0.5 at match 0.5 give 1, where a
    // plain average would give 1.25.
    const float logScale = std::log2(wx) + (std::log2(wy) - std::log2(wx)) * match;
    return std::exp2(logScale);
}

}  // namespace Platform
