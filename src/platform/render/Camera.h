#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace Platform {

// What a camera fills its viewport with before it draws.
enum class CameraClearFlags : int32_t { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A perspective camera looking along its object's local +z, with +y up and +x to the right of
// the picture. Camera space is the object's world position and rotation (its scale is ignored),
// left-handed like the world, so a point's camera-space z is its depth in front of the camera.
//
// Screen points are pixels with the origin at the bottom-left of the screen; the camera draws
// into `rect`, a part of the screen in 0-1 units. Viewport points are 0-1 across that part.
class Camera : public Component {
public:
    Camera();

    // The first enabled camera on an active object tagged "MainCamera", or nullptr.
    [[nodiscard]] static Camera* main();
    // Enabled cameras on active objects, by ascending depth (drawing order).
    [[nodiscard]] static std::vector<Camera*> allCameras();
    // The same into `cameras`, with `scratch` for the registered list: both keep their room.
    static void CollectAllCameras(std::vector<Camera*>& cameras, std::vector<Component*>& scratch);

    // Vertical field of view in degrees, kept within 0.00001 to 179.
    [[nodiscard]] float fieldOfView() const { return m_fieldOfView; }
    void fieldOfView(float degrees);
    // Distances along the forward axis in world units; zero or less is refused with an error.
    [[nodiscard]] float nearClipPlane() const { return m_nearClipPlane; }
    void nearClipPlane(float value);
    [[nodiscard]] float farClipPlane() const { return m_farClipPlane; }
    void farClipPlane(float value);
    [[nodiscard]] Color backgroundColor() const { return m_backgroundColor; }
    void backgroundColor(Color value) { m_backgroundColor = value; }
    [[nodiscard]] CameraClearFlags clearFlags() const { return m_clearFlags; }
    void clearFlags(CameraClearFlags value) { m_clearFlags = value; }
    // Cameras draw in ascending depth, later ones over earlier ones.
    [[nodiscard]] float depth() const { return m_depth; }
    void depth(float value) { m_depth = value; }
    // Layers drawn, one bit per layer.
    [[nodiscard]] int32_t cullingMask() const { return m_cullingMask; }
    void cullingMask(int32_t value) { m_cullingMask = value; }
    // Normalized viewport on the screen, (0, 0, 1, 1) for the whole of it.
    [[nodiscard]] Rect rect() const { return m_rect; }
    void rect(Rect value) { m_rect = value; }

    // The viewport in screen pixels: `rect` clipped to the screen, never smaller than one pixel.
    [[nodiscard]] Rect pixelRect() const;
    [[nodiscard]] int32_t pixelWidth() const;
    [[nodiscard]] int32_t pixelHeight() const;
    // Width over height of the viewport in pixels on the current screen.
    [[nodiscard]] float aspect() const;

    // Camera space onto clip space: x, y and z from -1 to 1 inside the frustum, depth -1 at the
    // near plane; w is the camera-space depth.
    [[nodiscard]] Matrix4x4 projectionMatrix() const;
    [[nodiscard]] Matrix4x4 worldToCameraMatrix() const;
    [[nodiscard]] Matrix4x4 cameraToWorldMatrix() const;

    // From the near plane through a screen pixel (z ignored), direction away from the camera.
    [[nodiscard]] Ray ScreenPointToRay(Vector3 screenPos) const;
    [[nodiscard]] Ray ViewportPointToRay(Vector3 viewportPos) const;
    // The world point under a screen pixel at depth z: world units in front of the camera along
    // its forward axis (not the distance from the camera).
    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screenPos) const;
    [[nodiscard]] Vector3 ViewportToWorldPoint(Vector3 viewportPos) const;
    // Screen pixel of a world point, with z its camera-space depth (negative behind the camera).
    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;
    [[nodiscard]] Vector3 WorldToViewportPoint(Vector3 world) const;
    [[nodiscard]] Vector3 ScreenToViewportPoint(Vector3 screenPos) const;
    [[nodiscard]] Vector3 ViewportToScreenPoint(Vector3 viewportPos) const;

private:
    float m_fieldOfView = 60.0f;
    float m_nearClipPlane = 0.3f;
    float m_farClipPlane = 1000.0f;
    Color m_backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    CameraClearFlags m_clearFlags = CameraClearFlags::Skybox;
    float m_depth = 0.0f;
    int32_t m_cullingMask = -1;
    Rect m_rect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace Platform
