#pragma once

#include "platform/math/Vector2.h"

#include <cstdint>

namespace Platform {

// One pointer an input source moves: finger 0 where the platform reads touches (Android, iOS),
// the left mouse button elsewhere, the way a person's one finger or mouse would arrive from a
// backend. Positions are engine pixels with the origin at the bottom-left, as cameras, ray casts
// and the UI give them.
class SyntheticPointer {
public:
    // Touches when true, the mouse when false.
    explicit SyntheticPointer(bool touch) : m_touch(touch) {}

    [[nodiscard]] bool touch() const { return m_touch; }
    [[nodiscard]] bool down() const { return m_down; }
    // Where the pointer last was.
    [[nodiscard]] Vector2 position() const { return m_position; }

    // Each call reports one event of the current frame.
    void Press(Vector2 position);
    void MoveTo(Vector2 position);
    void Release();

private:
    static constexpr int32_t kFinger = 0;
    static constexpr int32_t kMouseButton = 0;

    bool m_touch;
    bool m_down = false;
    Vector2 m_position{};
};

}  // namespace Platform
