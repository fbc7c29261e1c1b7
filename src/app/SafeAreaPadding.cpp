/*
 * Expresses the safe area as anchor fractions of the screen, with zero position and size delta, so
 * the element's edges land on the area's edges. Awake must fetch the rectangle first, because the
 * apply methods do nothing without it.
 */
#include "app/SafeAreaPadding.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace BaseSystem {

using Platform::Screen;

void SafeAreaPadding::Awake() { m_rectTransform = &Platform::RectTransform::Of(gameObject()); }

void SafeAreaPadding::Start() { ApplySafeArea(); }

void SafeAreaPadding::Update() {
    const Platform::DeviceOrientation orientation = Screen::orientation();
    if (orientation == Platform::DeviceOrientation::Unknown) return;
    // The stored value begins as Unknown, so the first known orientation applies the area once
    // more after Start.
    if (orientation != m_deviceOrientation) ApplySafeArea();
    m_deviceOrientation = orientation;
}

void SafeAreaPadding::ApplySafeArea() {
    ApplyArea(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

void SafeAreaPadding::ApplySafeAreaInspector() {
    ApplyArea(static_cast<float>(Screen::displayWidth()), static_cast<float>(Screen::displayHeight()));
}

void SafeAreaPadding::ApplyArea(float width, float height) {
    Platform::RectTransform* rect = m_rectTransform.get();
    if (rect == nullptr || width <= 0.0f || height <= 0.0f) return;
    const Platform::Rect s = Screen::safeArea();
    rect->anchoredPosition({0.0f, 0.0f});
    rect->sizeDelta = {0.0f, 0.0f};
    rect->anchorMin = {s.xMin() / width, s.yMin() / height};
    // A safe area ending at 1200 of 1280 pixels gives 1200 / 1280 = 0.9375 for the upper anchor.
    rect->anchorMax = {s.xMax() / width, s.yMax() / height};
}

void SafeAreaPadding::ApplyCanvas() {
    Platform::RectTransform* rect = m_rectTransform.get();
    if (rect == nullptr) return;
    rect->anchoredPosition({0.0f, 0.0f});
    rect->sizeDelta = {0.0f, 0.0f};
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
}

}  // namespace BaseSystem
