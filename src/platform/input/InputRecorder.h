#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace Platform {

// Writes the input a run receives as an input script (JSON Lines, the format ScriptedInput
// reads), frame by frame, so that the same options with `--input` in place of the live devices
// or the autoplay replay the run exactly. It listens where every source meets: the input state's
// writers (a device through its backend, a script, an input source made in the process), focus
// changes and the end of a run by a quit. Positions go out as the script states them, from the
// top-left, with the digits that bring back the very same float.
//
// What the script cannot state is not written: the middle mouse button. And on a desktop a script's
// first finger also moves and presses the mouse, so a live touch screen's first finger there comes
// back with the mouse moving along.
class InputRecorder {
public:
    InputRecorder() = default;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;
    // Writes what is pending and stops listening.
    ~InputRecorder();

    // Starts the file afresh and listens from now on; false with the reason when it cannot.
    bool Open(const std::string& path, std::string& reason);

    // While one lives, reports are not recorded: they follow from a report that is (the mouse that a
    // script's first finger also moves on a desktop).
    class Unheard {
    public:
        Unheard() { ++s_unheard; }
        ~Unheard() { --s_unheard; }
        Unheard(const Unheard&) = delete;
        Unheard& operator=(const Unheard&) = delete;
    };

    // Called by the input state and the engine; each does nothing while no recording is open.
    static void FingerDown(int32_t fingerId, Vector2 position);
    static void FingerMoved(int32_t fingerId, Vector2 position);
    static void FingerUp(int32_t fingerId, Vector2 position, bool canceled);
    static void MouseButton(int32_t button, bool down);
    static void MouseMoved(Vector2 position);
    static void MouseWheel(float delta);
    static void Acceleration(Vector3 g);
    static void Focus(bool hasFocus);
    // A quit that ends the run after the current frame.
    static void Quit();
    // The frame's lines reach the file. A file that cannot take them (a full disk) is said once,
    // in the log, and the recording stops.
    static void EndFrame();

private:
    // Mouse calls of one frame share a line while the line still means the same: the script
    // applies its position, then its buttons, then its wheel.
    struct MouseLine {
        std::optional<Vector2> position;
        std::optional<bool> left;
        std::optional<bool> right;
        float wheel = 0.0f;
        int32_t frame = 0;
        [[nodiscard]] bool empty() const { return !position && !left && !right && wheel == 0.0f; }
    };

    void Touch(int32_t fingerId, const char* phase, Vector2 position);
    void Line(const std::string& body);
    void FlushMouse();
    [[nodiscard]] MouseLine& Mouse();

    std::string m_path;
    std::FILE* m_file = nullptr;
    MouseLine m_mouse;
    // The open recording, or nullptr; every report asks it first.
    [[nodiscard]] static InputRecorder* Listening() { return s_unheard == 0 ? s_active : nullptr; }

    static inline InputRecorder* s_active = nullptr;
    static inline int32_t s_unheard = 0;
};

}  // namespace Platform
