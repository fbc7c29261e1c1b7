#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"

namespace BaseSystem {

// Stretches its UI element over the device's safe area (the screen less notches and rounded
// corners), once before its first frame and again whenever the reported orientation changes.
// A change of the safe area alone, without a turn of the device, is not picked up.
class SafeAreaPadding final : public Platform::Component {
public:
    Platform::DeviceOrientation m_deviceOrientation = Platform::DeviceOrientation::Unknown;
    Platform::Handle<Platform::RectTransform> m_rectTransform;

    void ApplySafeArea();
    // As ApplySafeArea, measured against the display's resolution instead of the screen's.
    void ApplySafeAreaInspector();
    // Fills the parent again.
    void ApplyCanvas();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ApplyArea(float width, float height);
};

}  // namespace BaseSystem
