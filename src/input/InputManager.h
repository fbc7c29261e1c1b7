#pragma once

#include "input/TouchInfo.h"
#include "input/TouchInfoRecord.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Platform {
class RectTransform;
}

namespace BaseSystem {

// The one place the game reads touches from. Each frame it polls the engine's touches (Android
// and iOS) or the mouse (elsewhere: the left button plays finger 0, the wheel the pinch) into four
// finger records, lists the fingers down this frame, tracks a two-finger pinch and low-pass
// filters the accelerometer. Flicks are reported only in the frame the finger is lifted.
class InputManager final : public Platform::Component {
public:
    static constexpr int32_t FINGER_COUNT = 4;
    static constexpr int32_t RECORD_FRAME_SIZE = 5;
    static constexpr float SWIPE_VELOCITY = 20.0f;
    static constexpr float SWIPE_DISTANCE = 100.0f;
    // Samples back a flick is measured over; a record of 5 samples clamps it to 4.
    static constexpr int32_t FLICK_FRAME = 5;
    // A flick covers at least this fraction of the screen diagonal.
    static constexpr float FLICK_DISTANCE_RATE = 0.05f;

    static InputManager* Create();
    [[nodiscard]] static InputManager* instance() { return s_instance.get(); }

    [[nodiscard]] int32_t touchCount() const { return m_touchCount; }
    [[nodiscard]] bool isPinch() const { return m_isPinch; }
    [[nodiscard]] float pinchRatio() const { return m_pinchRatio; }
    [[nodiscard]] float pinchDelta() const { return m_pinchDelta; }
    // Pixels between the two touches when the pinch began, and now.
    [[nodiscard]] float pinchStartLength() const { return m_pinchStartLength; }
    [[nodiscard]] float pinchCurrentLength() const { return m_pinchCurrentLength; }
    [[nodiscard]] float pinchLength() const { return m_pinchStartLength - m_pinchCurrentLength; }

    // The order-th finger down this frame, in finger-id order; nullptr past the last.
    [[nodiscard]] TouchInfo* GetTouchInfo(int32_t order) const;
    [[nodiscard]] TouchInfoRecord* GetTouchInfoRecord(int32_t fingerId) const;
    [[nodiscard]] TouchInfo* GetCurrentTouchInfo(int32_t fingerId) const;
    [[nodiscard]] TouchInfo* GetBeganTouchInfo(int32_t fingerId) const;
    [[nodiscard]] TouchInfo* GetEndedTouchInfo(int32_t fingerId) const;
    [[nodiscard]] TouchInfo* FindRecentTouchInfo(int32_t fingerId, int32_t frameFromLatest) const;
    // The active record whose touch began with the lowest id.
    [[nodiscard]] TouchInfoRecord* GetFirstTouchInfoRecord() const;

    [[nodiscard]] bool IsFlick() const;
    // A flick that started inside the element.
    [[nodiscard]] bool IsFlick(const Platform::RectTransform& rt) const;
    [[nodiscard]] int32_t GetFlickAngleType(int32_t divCount, bool isHalfOffset = true) const;
    [[nodiscard]] int32_t GetFlickAngleType(const Platform::RectTransform& rt, int32_t divCount,
                                            bool isHalfOffset = true) const;
    // Top-left-origin pixels of the flick's start and end; both (0, 0) when there is none.
    bool GetFlickPosition(Platform::Vector2& start, Platform::Vector2& end) const;
    // An element of a screen-space overlay canvas as top-left-origin pixels.
    [[nodiscard]] static Platform::Rect RectTransformToScreenSpace(const Platform::RectTransform& rt);

    // In g.
    [[nodiscard]] static Platform::Vector3 GetTrueAcceleration();
    [[nodiscard]] Platform::Vector3 GetLowPassAcceleration() const { return m_lowPassAcceleration; }

    void Awake() override;
    void Start() override;
    void Update() override;

    static void ResetStatics() { s_instance = nullptr; }

private:
    static constexpr float ACCELEROMETER_UPDATE_INTERVAL = 1.0f / 60.0f;
    static constexpr float LOW_PASS_KERNEL_WIDTH_IN_SECONDS = 1.0f;
    static constexpr float LOW_PASS_FILTER_FACTOR =
        ACCELEROMETER_UPDATE_INTERVAL / LOW_PASS_KERNEL_WIDTH_IN_SECONDS;

    void PollTouches();
    void PollMouse();
    void UpdateTouchPinch();
    void UpdateMousePinch();
    void ClearListFrom(int32_t index);
    // The first record, when its newest sample is the lift.
    [[nodiscard]] const TouchInfoRecord* LiftedFirstRecord() const;

    static inline Platform::Handle<InputManager> s_instance;

    std::array<std::unique_ptr<TouchInfoRecord>, FINGER_COUNT> touchInfoRecords{};
    std::array<TouchInfo*, FINGER_COUNT> touchInfoList{};
    int32_t m_touchCount = 0;
    bool m_isPinch = false;
    float m_pinchRatio = 1.0f;
    float m_pinchDelta = 0.0f;
    float m_pinchStartLength = 0.0f;
    float m_pinchCurrentLength = 0.0f;
    Platform::Vector3 m_lowPassAcceleration{};
};

}  // namespace BaseSystem
