#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Canvas.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace Platform {
class SceneObject;
}  // namespace Platform

namespace BaseSystem {

// The root of the framework: made once at start-up, pinned for the whole run. It creates the
// resident managers under the group object "BaseSystem", builds the system canvas on which the
// framework draws above every scene, keeps a rolling heap profile and the screen metrics.
class SystemManager final : public Platform::Component {
public:
    enum class OverPermissionAspectResult : int32_t { None = 0, HdivV = 1, VdivH = 2 };

    static constexpr int32_t SYSTEM_CANVAS_SORT_ORDER = 100;
    // Widest (width / height) and tallest (height / width) screens the layout allows.
    static constexpr float PERMISSION_H_DIV_V_ASPECT_RATIO = 1.7827778f;
    static constexpr float PERMISSION_V_DIV_H_ASPECT_RATIO = 0.755f;
    static constexpr int32_t TARGET_FRAME_RATE = 60;
    // Seconds of game time a heap profile window spans before it starts again.
    static constexpr float GC_PROFILE_WINDOW = 3.0f;

    // Makes the manager when there is none; returns the one instance either way.
    static SystemManager* Create();
    [[nodiscard]] static SystemManager* Instance() { return s_instance.get(); }

    [[nodiscard]] static Platform::Canvas* systemCanvas() { return s_systemCanvas.get(); }
    [[nodiscard]] static int64_t gcMinUseMemorySize() { return s_gcMinUseMemorySize; }
    [[nodiscard]] static int64_t gcMaxUseMemorySize() { return s_gcMaxUseMemorySize; }
    [[nodiscard]] static float gcCheckTime() { return s_gcCheckTime; }

    // Optional work run at the end of every frame step, after the screen metrics.
    [[nodiscard]] const std::function<void()>& DoUpdate() const { return m_doUpdate; }
    void DoUpdate(std::function<void()> action) { m_doUpdate = std::move(action); }

    // Hangs an object under the group "BaseSystem"; nothing without an object or a group.
    void AddToSystemGroup(Platform::SceneObject* go);
    static void ResetGcMemoryProfile();
    void CreateSystemCanvas();
    // Whether "Quorvel/<name>" exists: a child `name` right under a root object "Quorvel".
    [[nodiscard]] static bool IsExistSceneObject(std::string_view name);

    // Screen metrics: sizes in pixels or app units, aspects rounded to hundredths.
    void UpdateScreenSize();
    [[nodiscard]] static OverPermissionAspectResult CheckOverPermissionAspectRatio();
    [[nodiscard]] static Platform::Vector2 NativeScreenSize() { return s_nativeScreenSize; }
    [[nodiscard]] static Platform::Vector2 BaseScreenSize() { return s_baseScreenSize; }
    [[nodiscard]] static Platform::Vector2 BaseScreenHalfSize() { return s_baseScreenHalfSize; }
    [[nodiscard]] static float BaseAspect() { return s_baseAspect; }
    [[nodiscard]] static Platform::Vector2 ScreenSize() { return s_screenSize; }
    [[nodiscard]] static Platform::Vector2 ScreenHalfSize() { return s_screenHalfSize; }
    [[nodiscard]] static float ScreenAspect() { return s_screenAspect; }
    // Pixels per app unit on each axis, and the inverse.
    [[nodiscard]] static Platform::Vector2 AdjustScale() { return s_adjustScale; }
    [[nodiscard]] static Platform::Vector2 AdjustInvScale() { return s_adjustInvScale; }
    // The scale at which the base area covers the whole screen.
    [[nodiscard]] static float AdjustScaleValue() { return s_adjustScaleValue; }
    [[nodiscard]] static float AdjustScaleInvValue() { return s_adjustScaleInvValue; }
    // x / y rounded to hundredths in single precision, halves to even: 1184 / 792 gives 1.49.
    [[nodiscard]] static float RoundAspect(float x, float y);

    // Taken once at creation; pixels, origin bottom-left.
    static inline Platform::Rect rawSafeAreaRect{};
    static inline Platform::Rect rawScreenAreaRect{};
    static inline bool isLongScreenDevice = false;
    static inline Platform::Vector2 longScreenBaseSize{};
    // Declared for layouts of very long screens; nothing computes them, so they stay zero.
    static inline Platform::Vector2 longScreenReferenceResolution{};
    static inline Platform::Vector2 longScreenSizeWithSafeArea{};
    static inline float safeAreaScale = 0.0f;
    static inline float width_withSafeArea = 0.0f;
    static inline float height_withSafeArea = 0.0f;
    static inline Platform::Rect rawAppScreenRect{};

    void Awake() override;
    void Update() override;

    // Back to the state before the first Create, for a new boot in the same process.
    static void ResetStatics();

private:
    static inline Platform::Handle<SystemManager> s_instance;
    static inline Platform::Handle<Platform::Canvas> s_systemCanvas;
    static inline int64_t s_gcMinUseMemorySize = 9999999999;
    static inline int64_t s_gcMaxUseMemorySize = 0;
    static inline float s_gcCheckTime = 0.0f;

    static inline Platform::Vector2 s_nativeScreenSize{};
    static inline Platform::Vector2 s_baseScreenSize{};
    static inline Platform::Vector2 s_baseScreenHalfSize{};
    static inline float s_baseAspect = 0.0f;
    static inline Platform::Vector2 s_screenSize{};
    static inline Platform::Vector2 s_screenHalfSize{};
    static inline float s_screenAspect = 0.0f;
    static inline Platform::Vector2 s_adjustScale{};
    static inline Platform::Vector2 s_adjustInvScale{};
    static inline float s_adjustScaleValue = 0.0f;
    static inline float s_adjustScaleInvValue = 0.0f;

    Platform::Handle<Platform::SceneObject> mSystemGroupObject;
    std::function<void()> m_doUpdate;
};

}  // namespace BaseSystem
