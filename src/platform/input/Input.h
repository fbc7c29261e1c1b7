#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Platform {

enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger on the screen this frame. Positions are pixels, origin bottom-left.
struct Touch {
    int32_t fingerId = 0;
    Vector2 position{};
    Vector2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
    int32_t tapCount = 1;
};

// The values behind the static queries below; plain data, reset at every boot.
struct InputState {
    std::array<Touch, 10> touches{};
    size_t touchCount = 0;
    std::array<bool, 3> held{};
    std::array<bool, 3> down{};
    std::array<bool, 3> up{};
    Vector2 mousePosition{};
    float wheel = 0.0f;
    Vector3 acceleration{0.0f, 0.0f, -1.0f};
    bool touchSupported = false;
    int32_t mouseFinger = -1;
};

// The raw input of the current frame as the backend delivered it. Game code reads it through the
// static queries; backends write it between frames.
class Input {
public:
    Input() = delete;

    static constexpr int32_t kMouseButtons = 3;
    static constexpr int32_t kMaxTouches = 10;

    [[nodiscard]] static int32_t touchCount() { return static_cast<int32_t>(s.touchCount); }
    // The touch at an index in [0, touchCount); a default touch outside it.
    [[nodiscard]] static Touch GetTouch(int32_t index);
    [[nodiscard]] static bool touchSupported() { return s.touchSupported; }
    // The finger whose reports also move and press the mouse (a scripted finger on a desktop), or
    // -1. The UI hears that finger once, as the mouse.
    [[nodiscard]] static int32_t mouseFinger() { return s.mouseFinger; }
    [[nodiscard]] static bool GetMouseButton(int32_t button);
    [[nodiscard]] static bool GetMouseButtonDown(int32_t button);
    [[nodiscard]] static bool GetMouseButtonUp(int32_t button);
    [[nodiscard]] static Vector3 mousePosition() { return {s.mousePosition.x, s.mousePosition.y, 0.0f}; }
    // "Mouse ScrollWheel" is the wheel's movement this frame; unknown axes read 0.
    [[nodiscard]] static float GetAxis(std::string_view axis);
    // Acceleration in g, device axes; (0, 0, -1) for a phone lying face up.
    [[nodiscard]] static Vector3 acceleration() { return s.acceleration; }

    // For backends: call BeginFrame first, then report what happened. A recording, when one is
    // open, hears every report.
    static void Reset();
    static void BeginFrame();
    static void SetTouchSupported(bool supported) { s.touchSupported = supported; }
    static void SetMouseFinger(int32_t fingerId) { s.mouseFinger = fingerId; }
    static void FingerDown(int32_t fingerId, Vector2 position);
    static void FingerMoved(int32_t fingerId, Vector2 position);
    static void FingerUp(int32_t fingerId, Vector2 position, bool canceled = false);
    static void MouseButton(int32_t button, bool down);
    static void MouseMoved(Vector2 position);
    static void MouseWheel(float delta);
    static void Acceleration(Vector3 g);

private:
    static Touch* FindTouch(int32_t fingerId);
    static void Press(int32_t fingerId, Vector2 position);
    static inline InputState s{};
};

}  // namespace Platform
