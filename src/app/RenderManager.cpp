/*
 * Turns SystemManager's screen figures into one scale and one offset, held in statics that the
 * conversions share. Start fills them through UpdateParameter, so SystemManager must have measured
 * the screen by then. App-to-screen conversions divide by the scale, which is zero until that has
 * happened.
 */
#include "app/RenderManager.h"

#include "app/SystemManager.h"
#include "platform/core/SceneObject.h"

#include <cmath>

namespace BaseSystem {

using Platform::Vector2;
using Platform::Vector3;

RenderManager* RenderManager::Create() {
    if (RenderManager* existing = instance()) return existing;
    s_instance = &Platform::SceneObject::Create("RenderManager").AddComponent<RenderManager>();
    return instance();
}

void RenderManager::Awake() {
    Platform::SceneObject::DontDestroyOnLoad(gameObject());
    mOffset = {0.0f, 0.0f};
}

void RenderManager::Start() { UpdateParameter(); }

void RenderManager::UpdateParameter() {
    const Vector2 screen = SystemManager::ScreenSize();
    const Vector2 base = SystemManager::BaseScreenSize();
    const float aspect = SystemManager::BaseAspect();
    const Vector2 inv = SystemManager::AdjustInvScale();
    // On a 1920 x 1080 screen the rounded aspects are 1.49 for the base and 1.78 for the screen,
    // so the scale is 792 / 1080 = 0.733 and each side band is (1920 - 1609.2) / 2 * 0.733, about
    // 114 units.
    if (aspect <= SystemManager::ScreenAspect()) {
        // As wide as the base or wider: the base area fills the height, bands left and right.
        mOffset = {std::fabs(screen.x - screen.y * aspect) * 0.5f * inv.y, 0.0f};
        s_renderingScale = inv.y;
    } else {
        mOffset = {0.0f, std::fabs(screen.y - screen.x * (1.0f / aspect)) * 0.5f * inv.x};
        s_renderingScale = inv.x;
    }
    s_renderingRect =
        Platform::Rect::MinMaxRect(-mOffset.x, -mOffset.y, base.x + mOffset.x, base.y + mOffset.y);
}

Vector3 RenderManager::ScreenToAppPosition(Vector3 s) {
    const float k = s_renderingScale;
    return {k * s.x - mOffset.x, k * s.y - mOffset.y, 0.0f};
}

Vector3 RenderManager::AppToScreenPosition(Vector3 a) {
    const float k = s_renderingScale;
    return {(mOffset.x + a.x) / k, (mOffset.y + a.y) / k, 0.0f};
}

Vector2 RenderManager::AppToScreenPosition(Vector2 a) {
    const Vector3 p = AppToScreenPosition(Vector3{a.x, a.y, 0.0f});
    return {p.x, p.y};
}

// Flips y first, since engine positions grow upwards: the bottom edge, y 0, becomes the screen
// height.
Vector3 RenderManager::EngineToAppPosition(Vector3 p) {
    return ScreenToAppPosition({p.x, SystemManager::ScreenSize().y - p.y, p.z});
}

// Converts two opposite corners and subtracts, so the offset cancels out of the size.
Platform::Rect RenderManager::MakeScreenRect(float rx, float ry, float rw, float rh) {
    const Vector2 p0 = AppToScreenPosition(Vector2{rx, ry});
    const Vector2 p1 = AppToScreenPosition(Vector2{rx + rw, ry + rh});
    return {p0.x, p0.y, p1.x - p0.x, p1.y - p0.y};
}

void RenderManager::ResetStatics() {
    s_instance = nullptr;
    s_renderingScale = 0.0f;
    s_renderingRect = {};
    mOffset = {};
}

}  // namespace BaseSystem
