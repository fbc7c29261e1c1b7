#pragma once

#include "platform/math/Vector2.h"

#include <cstdint>

namespace Platform {

class Graphic;
class SceneObject;

// What a pointer handler is told. Positions are engine pixels (origin bottom-left).
struct PointerEventData {
    // The finger id of a touch, or -1 for the left mouse button.
    int32_t pointerId = -1;
    Vector2 position{};
    Vector2 pressPosition{};
    // The object whose handler received the press.
    SceneObject* pointerPress = nullptr;
    // Engine pixels the pointer moved since the previous drag event.
    Vector2 delta{};
    // Whether the pointer moved past the drag threshold since it was pressed.
    bool dragging = false;
};

// A component that wants a click: a press and a release over the same topmost ray-cast target.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

// The drag of a pointer pressed over this object (or its children): begin once the pointer has
// moved kDragThreshold pixels from the press, drag for every move after that, end on release. A
// pointer that began a drag no longer clicks.
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

// Turns this frame's touches and left mouse button into pointer events on the UI. The engine runs
// Dispatch once a frame, right after the backend's events; the handlers run before any Update.
class PointerEvents {
public:
    PointerEvents() = delete;

    static void Dispatch();
    static void Reset();

    // The topmost ray-cast target under a screen point over every canvas that takes pointer
    // events, or nullptr.
    [[nodiscard]] static Graphic* TopmostTarget(Vector2 screenPoint);
    // Whether a pointer is held down over a ray-cast target right now.
    [[nodiscard]] static bool IsPointerOverTarget(int32_t pointerId);

    static constexpr int32_t kMousePointer = -1;
    // Pixels a pressed pointer must move before it drags.
    static constexpr float kDragThreshold = 10.0f;

private:
    static void Down(int32_t pointerId, Vector2 position);
    static void Move(int32_t pointerId, Vector2 position);
    static void Cancel(int32_t pointerId, Vector2 position);
    static void Up(int32_t pointerId, Vector2 position);
};

}  // namespace Platform
