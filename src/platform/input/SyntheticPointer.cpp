#include "platform/input/SyntheticPointer.h"

#include "platform/input/Input.h"

namespace Platform {

void SyntheticPointer::Press(Vector2 position) {
    m_position = position;
    m_down = true;
    if (m_touch) {
        Input::FingerDown(kFinger, position);
    } else {
        Input::MouseMoved(position);
        Input::MouseButton(kMouseButton, true);
    }
}

void SyntheticPointer::MoveTo(Vector2 position) {
    m_position = position;
    if (m_touch) {
        // A finger that is not down has no position to move; the mouse always has one.
        if (m_down) Input::FingerMoved(kFinger, position);
    } else {
        Input::MouseMoved(position);
    }
}

void SyntheticPointer::Release() {
    if (!m_down) return;
    m_down = false;
    if (m_touch) {
        Input::FingerUp(kFinger, m_position);
    } else {
        Input::MouseMoved(m_position);
        Input::MouseButton(kMouseButton, false);
    }
}

}  // namespace Platform
