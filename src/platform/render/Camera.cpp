/*
 * Finds the cameras registered with the engine and converts points between screen, viewport and
 * world space. Each camera registers itself when made, and the lookups filter that list by enabled
 * state. Conversions are chained: screen to viewport goes through pixelRect, viewport to world
 * through the projection and the camera's placement. Matrices and the viewport are worked out
 * afresh on each call, so they follow changes to the transform, the settings or the screen size.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/StableInsertionSort.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

constexpr float kMinFieldOfView = 0.00001f;
constexpr float kMaxFieldOfView = 179.0f;
// The far plane is kept at least this far beyond the near one, so the projection stays finite.
constexpr float kMinClipDepth = 0.001f;

// Both vectors are reused by the caller. The result is cleared before the engine check, so without
// an engine the caller gets an empty list and not the previous one.
void CollectEnabledCameras(std::vector<Camera*>& found, std::vector<Component*>& registered) {
    found.clear();
    Engine* engine = Engine::Current();
    if (engine == nullptr) return;
    engine->CollectRegistered(ComponentKind::Camera, registered);
    for (Component* c : registered) {
        auto* camera = dynamic_cast<Camera*>(c);
        if (camera != nullptr && camera->isActiveAndEnabled()) found.push_back(camera);
    }
}


}  // namespace

Camera::Camera() {
    if (Engine* engine = Engine::Current()) {
        engine->Register(ComponentKind::Camera, this);
    } else {
        Log::Error("A camera was made with no engine running; it will not be found or drawn");
    }
}

Camera* Camera::main() {
    // Called every frame by game code: a walk over the registered cameras, with no list built.
    Engine* engine = Engine::Current();
    if (engine == nullptr) return nullptr;
    // The downcast relies on the predicate, which accepts a component only after dynamic_cast has
    // shown it to be a Camera.
    return static_cast<Camera*>(engine->FindRegistered(ComponentKind::Camera, [](const Component& c) {
        const auto* camera = dynamic_cast<const Camera*>(&c);
        return camera != nullptr && camera->isActiveAndEnabled() && c.gameObject().CompareTag("MainCamera");
    }));
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras;
    std::vector<Component*> scratch;
    CollectAllCameras(cameras, scratch);
    return cameras;
}

void Camera::CollectAllCameras(std::vector<Camera*>& cameras, std::vector<Component*>& scratch) {
    CollectEnabledCameras(cameras, scratch);
    // Stability matters here: cameras of equal depth keep the order they were collected in, so
    // their drawing order does not flicker between frames.
    StableInsertionSort(cameras.begin(), cameras.end(),
                        [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
}

void Camera::fieldOfView(float degrees) {
    // Tested before the clamp, because NaN fails both of its comparisons and would be stored
    // unchanged.
    if (std::isnan(degrees)) {
        Log::Error("Camera on '" + gameObject().name() + "': field of view is not a number");
        return;
    }
    m_fieldOfView = std::clamp(degrees, kMinFieldOfView, kMaxFieldOfView);
}

void Camera::nearClipPlane(float value) {
    if (!(value > 0.0f)) {
        Log::Error("Camera on '" + gameObject().name() +
                   "': the near clip plane must be in front of the camera");
        return;
    }
    m_nearClipPlane = value;
}

void Camera::farClipPlane(float value) {
    // Only the sign is checked, not the order against the near plane, so the two planes can be set
    // in either order; projectionMatrix settles a conflict.
    if (!(value > 0.0f)) {
        Log::Error("Camera on '" + gameObject().name() +
                   "': the far clip plane must be in front of the camera");
        return;
    }
    m_farClipPlane = value;
}

// Clips the edges, not the size: a rect from x -0.25 with width 0.5 ends at 0.25 and keeps a
// quarter of the screen. On a 1920 × 1080 screen, (0.5, 0, 0.5, 1) gives x 960, y 0, width 960,
// height 1080.
Rect Camera::pixelRect() const {
    const auto screenW = static_cast<float>(Screen::width());
    const auto screenH = static_cast<float>(Screen::height());
    const float x0 = std::clamp(m_rect.xMin(), 0.0f, 1.0f) * screenW;
    const float y0 = std::clamp(m_rect.yMin(), 0.0f, 1.0f) * screenH;
    const float x1 = std::clamp(m_rect.xMax(), 0.0f, 1.0f) * screenW;
    const float y1 = std::clamp(m_rect.yMax(), 0.0f, 1.0f) * screenH;
    // An empty viewport would divide every conversion by zero.
    return {x0, y0, std::max(x1 - x0, 1.0f), std::max(y1 - y0, 1.0f)};
}

int32_t Camera::pixelWidth() const { return static_cast<int32_t>(std::lround(pixelRect().width)); }

int32_t Camera::pixelHeight() const { return static_cast<int32_t>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.width / r.height;
}

Matrix4x4 Camera::projectionMatrix() const {
    // With near 5 and far 1 the far plane used is 5.001; the stored value is left alone.
    const float farPlane = std::max(m_farClipPlane, m_nearClipPlane + kMinClipDepth);
    return Matrix4x4::Perspective(m_fieldOfView, aspect(), m_nearClipPlane, farPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Built from the inverse placement directly: a general 4 × 4 inverse would lose digits.
    const Transform& t = transform();
    const Quaternion toCamera = t.rotation().inverse();
    // A world point is R · c + T for a camera-space c, so c is R⁻¹ · p + R⁻¹ · (-T): the
    // translation has to be turned as well as negated.
    return Matrix4x4::TRS(toCamera * -t.position(), toCamera, Vector3::one());
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one());
}

// Exact counterpart of ViewportToScreenPoint, with z passed through. The division is sound because
// pixelRect is at least one pixel each way.
Vector3 Camera::ScreenToViewportPoint(Vector3 screenPos) const {
    const Rect r = pixelRect();
    return {(screenPos.x - r.x) / r.width, (screenPos.y - r.y) / r.height, screenPos.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewportPos) const {
    const Rect r = pixelRect();
    return {r.x + viewportPos.x * r.width, r.y + viewportPos.y * r.height, viewportPos.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewportPos) const {
    // Undo the projection of x and y at the given depth; the projection's z row plays no part.
    const Matrix4x4 p = projectionMatrix();
    const float depthAhead = viewportPos.z;
    // Viewport 0 to 1 becomes -1 to 1, then is scaled by depth and divided by the projection's
    // factor. With a 90° field of view and aspect 1 that factor is 1, so x 0.75 at depth 10 gives
    // 0.5 · 10 / 1 = 5 units to the right. At depth 0 every point falls on the camera's position.
    const Vector3 local{(viewportPos.x * 2.0f - 1.0f) * depthAhead / p.at(0, 0),
                        (viewportPos.y * 2.0f - 1.0f) * depthAhead / p.at(1, 1), depthAhead};
    return cameraToWorldMatrix().MultiplyPoint3x4(local);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 local = worldToCameraMatrix().MultiplyPoint3x4(world);
    const auto clip = projectionMatrix().MultiplyHomogeneous(local, 1.0f);
    // A point in the camera's own plane has no picture position; keep the result finite.
    const float w = std::fabs(clip[3]) > 1e-12f ? clip[3] : 1e-12f;
    // z is the camera-space depth and not the clip depth, which lets the result go back through
    // ViewportToWorldPoint. Behind the camera w is negative and x and y come out mirrored, so
    // callers must check the sign of z before using them.
    return {(clip[0] / w + 1.0f) * 0.5f, (clip[1] / w + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPos) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screenPos));
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Ray Camera::ViewportPointToRay(Vector3 viewportPos) const {
    // The given z is replaced by the near distance. As that is kept above zero, the point differs
    // from the camera's position and their difference gives a direction. Starting here also means
    // a cast passes over whatever lies wholly between the camera and its near plane.
    const Vector3 onNear = ViewportToWorldPoint({viewportPos.x, viewportPos.y, m_nearClipPlane});
    return Ray(onNear, onNear - transform().position());
}

Ray Camera::ScreenPointToRay(Vector3 screenPos) const {
    return ViewportPointToRay(ScreenToViewportPoint(screenPos));
}

}  // namespace Platform
