#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace BaseSystem {

// Maps positions between screen pixels (origin top-left, y down) and app units of the
// 1184 x 792 base area fitted into the screen without cropping and centred. The bands beyond the
// base area get negative app coordinates on one side and coordinates past the base size on the
// other. The mapping is fixed before the manager's first frame and kept for the whole run.
class RenderManager final : public Platform::Component {
public:
    static RenderManager* Create();
    [[nodiscard]] static RenderManager* instance() { return s_instance.get(); }
    // App units per screen pixel.
    [[nodiscard]] static float renderingScale() { return s_renderingScale; }
    // The whole screen in app units.
    [[nodiscard]] static Platform::Rect renderingRect() { return s_renderingRect; }
    // The width of the band left of (x) or above (y) the base area, in app units.
    [[nodiscard]] static Platform::Vector2 offset() { return mOffset; }

    static void UpdateParameter();
    // The z of the argument is dropped: the result's z is 0.
    [[nodiscard]] static Platform::Vector3 ScreenToAppPosition(Platform::Vector3 screenPosition);
    [[nodiscard]] static Platform::Vector3 AppToScreenPosition(Platform::Vector3 appPosi);
    [[nodiscard]] static Platform::Vector2 AppToScreenPosition(Platform::Vector2 appPosi);
    // From an engine position (pixels, origin bottom-left).
    [[nodiscard]] static Platform::Vector3 EngineToAppPosition(Platform::Vector3 p);
    // A rectangle in app units as top-left-origin screen pixels.
    [[nodiscard]] static Platform::Rect MakeScreenRect(float rx, float ry, float rw, float rh);

    void Awake() override;
    void Start() override;

    static void ResetStatics();

private:
    static inline Platform::Handle<RenderManager> s_instance;
    static inline float s_renderingScale = 0.0f;
    static inline Platform::Rect s_renderingRect{};
    static inline Platform::Vector2 mOffset{};
};

}  // namespace BaseSystem
