#pragma once

#include "platform/math/Vector2.h"

#include <cstdint>

namespace BaseSystem {

enum class TouchState : int32_t { Began = 0, Ended = 1, Moved = 2, Illegal = 3 };

// One finger at one frame: its state, the game time and its position in three coordinate
// systems. A sample belongs to its finger record and is rewritten in place every frame.
class TouchInfo {
public:
    TouchInfo() { Initialize(); }

    // Empty: no touch.
    void Initialize();
    void Copy(const TouchInfo& src);
    // `pos` is the engine's position (pixels, origin bottom-left).
    void Setup(int32_t id, TouchState state, Platform::Vector2 pos);

    [[nodiscard]] int32_t id() const { return m_id; }
    void id(int32_t value) { m_id = value; }
    [[nodiscard]] TouchState state() const { return m_state; }
    void state(TouchState value) { m_state = value; }
    // Game seconds when the sample was filled.
    [[nodiscard]] float time() const { return m_time; }
    void time(float value) { m_time = value; }
    // Screen pixels, origin top-left, y down.
    [[nodiscard]] Platform::Vector2 position() const { return m_position; }
    void position(Platform::Vector2 value) { m_position = value; }
    // App units of the base area.
    [[nodiscard]] Platform::Vector2 appPosition() const { return m_appPosition; }
    void appPosition(Platform::Vector2 value) { m_appPosition = value; }
    // Engine pixels, origin bottom-left, y up.
    [[nodiscard]] Platform::Vector2 nativePosition() const { return m_nativePosition; }
    void nativePosition(Platform::Vector2 value) { m_nativePosition = value; }

    [[nodiscard]] float x() const { return m_position.x; }
    [[nodiscard]] float y() const { return m_position.y; }
    [[nodiscard]] bool IsBegan() const { return m_state == TouchState::Began; }
    [[nodiscard]] bool IsMoved() const { return m_state == TouchState::Moved; }
    [[nodiscard]] bool IsEnded() const { return m_state == TouchState::Ended; }
    [[nodiscard]] bool IsIllegal() const { return m_state == TouchState::Illegal; }

private:
    int32_t m_id = -1;
    TouchState m_state = TouchState::Illegal;
    float m_time = 0.0f;
    Platform::Vector2 m_position{};
    Platform::Vector2 m_appPosition{};
    Platform::Vector2 m_nativePosition{};
};

}  // namespace BaseSystem
