#include "platform/input/SyntheticPointer.h"

#include "platform/core/Screen.h"
#include "platform/input/Input.h"

namespace Platform {
namespace {

// The input state counts from the bottom-left, as the backends report it.
Vector2 ToNative(Vector2 screen) { return {screen.x, static_cast<float>(Screen::height()) - screen.y}; }

}  // namespace

void SyntheticPointer::Press(Vector2 screen) {
    m_position = screen;
    m_down = true;
    if (m_touch) {
        Input::FingerDown(kFinger, ToNative(screen));
    } else {
        Input::MouseMoved(ToNative(screen));
        Input::MouseButton(kMouseButton, true);
    }
}

void SyntheticPointer::MoveTo(Vector2 screen) {
    m_position = screen;
    if (m_touch) {
        // A finger that is not down has no position to move; the mouse always has one.
        if (m_down) Input::FingerMoved(kFinger, ToNative(screen));
    } else {
        Input::MouseMoved(ToNative(screen));
    }
}

void SyntheticPointer::Release() {
    if (!m_down) return;
    m_down = false;
    if (m_touch) {
        Input::FingerUp(kFinger, ToNative(m_position));
    } else {
        Input::MouseMoved(ToNative(m_position));
        Input::MouseButton(kMouseButton, false);
    }
}

}  // namespace Platform
