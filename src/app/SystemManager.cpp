/*
 * Brings up the resident managers and keeps the screen figures that other code reads from statics.
 * Create adds the component, whose Awake builds the group object, measures the screen and then
 * makes the other managers in a fixed order, parenting them under the group. From then on Update
 * samples heap use, measures the screen again and runs the optional m_doUpdate callback. The
 * derived sizes and scales come from UpdateScreenSize, which divides by the base size and so needs
 * it set beforehand.
 */
#include "app/SystemManager.h"

#include "app/RenderManager.h"
#include "input/InputManager.h"
#include "platform/core/Application.h"
#include "platform/core/Memory.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "services/AppEnv.h"
#include "services/FadeManager.h"
#include "services/LocalizeTextManager.h"
#include "services/LocalSaveData.h"

#include <cmath>
#include <string>

namespace BaseSystem {

using Platform::SceneObject;
using Platform::Vector2;

SystemManager* SystemManager::Create() {
    if (SystemManager* existing = Instance()) return existing;
    SceneObject& object = SceneObject::Create("SystemManager");
    // Awake runs inside this call, so Instance() is still null there; calling Create from it would
    // build a second manager.
    SystemManager& manager = object.AddComponent<SystemManager>();
    // Recorded only now: the creation step runs while there is no instance yet.
    s_instance = &manager;
    return &manager;
}

void SystemManager::Awake() {
    SceneObject::DontDestroyOnLoad(gameObject());
    Platform::Application::targetFrameRate(TARGET_FRAME_RATE);

    // Made before anything is grouped, since AddToSystemGroup returns silently when there is no
    // group.
    SceneObject& group = SceneObject::Create("BaseSystem");
    mSystemGroupObject = &group;
    SceneObject::DontDestroyOnLoad(group);
    AddToSystemGroup(SceneObject::Find(gameObject().name()));

    ResetGcMemoryProfile();
    m_doUpdate = nullptr;

    const auto width = static_cast<float>(Platform::Screen::width());
    const auto height = static_cast<float>(Platform::Screen::height());
    s_nativeScreenSize = {width, height};
    rawSafeAreaRect = Platform::Screen::safeArea();
    rawScreenAreaRect = {0.0f, 0.0f, width, height};
    s_baseScreenSize = {AppEnv::BaseWidth, AppEnv::BaseHeight};
    UpdateScreenSize();

    // The store reads its file now, so saved values are there before the first scene.
    AddToSystemGroup(&Quillkit::LocalSaveData::Create()->gameObject());
    // The rest of the system group's managers, each created once and pinned with the group.
    AddToSystemGroup(&InputManager::Create()->gameObject());
    AddToSystemGroup(&RenderManager::Create()->gameObject());
    CreateSystemCanvas();
    // The fader hangs its overlay on the system canvas, so the canvas comes first.
    AddToSystemGroup(&FadeManager::Create()->gameObject());
    // Last: its table is read before its first frame, after the whole creation step.
    AddToSystemGroup(&LocalizeTextManager::Create());
}

void SystemManager::Update() {
    s_gcCheckTime += Platform::Time::deltaTime();
    // Resetting before the sample lets this frame's reading open the new window.
    if (s_gcCheckTime > GC_PROFILE_WINDOW) ResetGcMemoryProfile();
    const int64_t inUse = Platform::Memory::HeapBytesHeld();
    if (inUse > s_gcMaxUseMemorySize) s_gcMaxUseMemorySize = inUse;
    if (inUse < s_gcMinUseMemorySize) s_gcMinUseMemorySize = inUse;
    // Follows a resized screen each frame; RenderManager's mapping is not recalculated here and
    // keeps the values from its last UpdateParameter.
    UpdateScreenSize();
    if (m_doUpdate) m_doUpdate();
}

void SystemManager::AddToSystemGroup(SceneObject* go) {
    SceneObject* group = mSystemGroupObject.get();
    if (go == nullptr || group == nullptr) return;
    go->transform().SetParent(&group->transform());
}

void SystemManager::ResetGcMemoryProfile() {
    s_gcCheckTime = 0.0f;
    // Seeds the minimum high and the maximum at zero so the next sample replaces both: a reading
    // of 50,000,000 bytes becomes minimum and maximum alike.
    s_gcMinUseMemorySize = 9999999999;
    s_gcMaxUseMemorySize = 0;
}

void SystemManager::CreateSystemCanvas() {
    SceneObject& object = SceneObject::Create("SystemCanvas");
    auto& canvas = object.AddComponent<Platform::Canvas>();
    s_systemCanvas = &canvas;
    // Portrait, the game canvas's own size.
    auto& scaler = object.AddComponent<Platform::CanvasScaler>();
    scaler.uiScaleMode = Platform::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {720.0f, 1280.0f};
    object.AddComponent<Platform::GraphicRaycaster>();
    canvas.renderMode = Platform::Canvas::RenderMode::ScreenSpaceOverlay;
    canvas.sortingOrder = SYSTEM_CANVAS_SORT_ORDER;
    AddToSystemGroup(&object);
}

bool SystemManager::IsExistSceneObject(std::string_view name) {
    return SceneObject::Find("Quorvel/" + std::string(name)) != nullptr;
}

// Two decimals make nearly equal shapes compare as equal: 1184 / 792 is 149.49 hundredths, which
// rounds to 149 and gives 1.49. A zero y yields infinity or NaN.
float SystemManager::RoundAspect(float x, float y) {
    const float quotient = x / y;
    const float hundredths = quotient * 100.0f;
    // nearbyint follows the default rounding mode, which rounds exact halves to even.
    return std::nearbyint(hundredths) / 100.0f;
}

void SystemManager::UpdateScreenSize() {
    s_baseScreenHalfSize = s_baseScreenSize * 0.5f;
    s_baseAspect = RoundAspect(s_baseScreenSize.x, s_baseScreenSize.y);
    s_screenSize = {static_cast<float>(Platform::Screen::width()),
                    static_cast<float>(Platform::Screen::height())};
    s_screenHalfSize = s_screenSize * 0.5f;
    s_screenAspect = RoundAspect(s_screenSize.x, s_screenSize.y);
    // Screen pixels per base unit, separately for each axis: 1920 x 1080 over 1184 x 792 gives
    // 1.622 and 1.364. A zero screen side would make its inverse below infinite.
    s_adjustScale = {s_screenSize.x / s_baseScreenSize.x, s_screenSize.y / s_baseScreenSize.y};
    s_adjustInvScale = {1.0f / s_adjustScale.x, 1.0f / s_adjustScale.y};
    // For that 1920 x 1080 screen 1.49 is below 1.78, so the direction is LeftRight and the value
    // is 1.622. Equal rounded aspects take the other branch.
    if (s_baseAspect < s_screenAspect) {
        AppEnv::letterBoxDirection = AppEnv::LetterBoxDirection::LeftRight;
        s_adjustScaleValue = s_adjustScale.x;
    } else {
        AppEnv::letterBoxDirection = AppEnv::LetterBoxDirection::TopBottom;
        s_adjustScaleValue = s_adjustScale.y;
    }
    s_adjustScaleInvValue = 1.0f / s_adjustScaleValue;
    // Written on every call, so a value set elsewhere lasts only until the next Update.
    isLongScreenDevice = false;
    longScreenBaseSize = s_baseScreenSize;
}

SystemManager::OverPermissionAspectResult SystemManager::CheckOverPermissionAspectRatio() {
    const auto w = static_cast<float>(Platform::Screen::width());
    const auto h = static_cast<float>(Platform::Screen::height());
    // Compares unrounded ratios strictly, so a screen exactly at a limit gives None.
    if (w / h > PERMISSION_H_DIV_V_ASPECT_RATIO) return OverPermissionAspectResult::HdivV;
    if (h / w > PERMISSION_V_DIV_H_ASPECT_RATIO) return OverPermissionAspectResult::VdivH;
    return OverPermissionAspectResult::None;
}

// Clears the statics without destroying any object. The base size returns to zero, so Awake has to
// set it again before UpdateScreenSize can divide by it.
void SystemManager::ResetStatics() {
    s_instance = nullptr;
    s_systemCanvas = nullptr;
    ResetGcMemoryProfile();
    s_nativeScreenSize = s_baseScreenSize = s_baseScreenHalfSize = s_screenSize = s_screenHalfSize =
        Vector2{};
    s_adjustScale = s_adjustInvScale = Vector2{};
    s_baseAspect = s_screenAspect = s_adjustScaleValue = s_adjustScaleInvValue = 0.0f;
    rawSafeAreaRect = rawScreenAreaRect = rawAppScreenRect = Platform::Rect{};
    isLongScreenDevice = false;
    longScreenBaseSize = longScreenReferenceResolution = longScreenSizeWithSafeArea = Vector2{};
    safeAreaScale = width_withSafeArea = height_withSafeArea = 0.0f;
}

}  // namespace BaseSystem
