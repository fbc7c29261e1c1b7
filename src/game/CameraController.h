#pragma once

#include "game/Male.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"

namespace Cupidora {

// The game camera's input: one finger slides the view across the crowd, or picks a suitor up,
// drags him and drops him on the right podium (which starts the check) or puts him back.
class CameraController final : public Platform::Component {
public:
    // Scroll factor: world units per pixel per second of finger movement.
    float m_moveSpeed = 0.4f;
    // Smallest and largest camera x, world units.
    float m_moveLimitLeft = 0.5f;
    float m_moveLimitRight = 9.9f;
    Platform::Handle<Male> m_selectCharacter;
    Platform::Vector3 m_startPos{};
    Platform::Vector3 m_startScale{};
    Platform::Vector3 m_startEulerAngle{};
    Platform::Vector3 m_startChildEulerAngle{};
    Platform::Handle<Platform::Camera> m_camera;
    // Added to the finger's world point when placing a dragged suitor.
    Platform::Vector3 defaultDistance{0.0f, -1.0f, 0.0f};

    // Places the dragged suitor under the finger (engine pixels) and scales him by his distance
    // from the drop point.
    void SetSelectCharaPosition(Platform::Vector2 touchPos);

    void Start() override;
    void Update() override;

private:
    void Pick(Platform::Vector2 position);
    void Release(Male& male);
    void Scroll(float dx);
};

}  // namespace Cupidora
