/*
 * Keeps the current frame's input in one shared state: BeginFrame clears what lasts a single
 * frame, device reports are then folded in, and the queries read the result. Each report goes to
 * the recorder before it is checked here, so the recorder also hears those that this state
 * ignores.
 */
#include "platform/input/Input.h"

#include "platform/input/InputRecorder.h"

namespace Platform {
namespace {

bool ValidButton(int32_t button) { return button >= 0 && button < Input::kMouseButtons; }

}  // namespace

Touch Input::GetTouch(int32_t index) {
    // Slots past touchCount can still hold old touches, so the count is the bound, not the array
    // size.
    if (index < 0 || static_cast<size_t>(index) >= s.touchCount) return Touch{};
    return s.touches[static_cast<size_t>(index)];
}

bool Input::GetMouseButton(int32_t button) {
    return ValidButton(button) && s.held[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonDown(int32_t button) {
    return ValidButton(button) && s.down[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonUp(int32_t button) {
    return ValidButton(button) && s.up[static_cast<size_t>(button)];
}

float Input::GetAxis(std::string_view axis) { return axis == "Mouse ScrollWheel" ? s.wheel : 0.0f; }

void Input::Reset() { s = InputState{}; }

void Input::BeginFrame() {
    // Fingers lifted last frame are gone; the rest hold still until told otherwise.
    size_t kept = 0;
    // Compacts in place; kept never passes i, so no unread touch is overwritten. If finger 1 of 0,
    // 1, 2 has ended, finger 2 moves to index 1: an index does not identify a finger across
    // frames.
    for (size_t i = 0; i < s.touchCount; ++i) {
        Touch t = s.touches[i];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        s.touches[kept++] = t;
    }
    s.touchCount = kept;
    // held stays as it is, since a button remains down until its release is reported.
    s.down.fill(false);
    s.up.fill(false);
    s.wheel = 0.0f;
}

Touch* Input::FindTouch(int32_t fingerId) {
    for (size_t i = 0; i < s.touchCount; ++i) {
        if (s.touches[i].fingerId == fingerId) return &s.touches[i];
    }
    return nullptr;
}

void Input::FingerDown(int32_t fingerId, Vector2 position) {
    InputRecorder::FingerDown(fingerId, position);
    Press(fingerId, position);
}

// A finger already listed starts over in its slot, even if it was lifted this frame. A new one is
// dropped when the array is full.
void Input::Press(int32_t fingerId, Vector2 position) {
    Touch* t = FindTouch(fingerId);
    if (t == nullptr) {
        if (s.touchCount >= s.touches.size()) return;
        t = &s.touches[s.touchCount++];
    }
    *t = Touch{fingerId, position, {}, TouchPhase::Began, 1};
}

void Input::FingerMoved(int32_t fingerId, Vector2 position) {
    InputRecorder::FingerMoved(fingerId, position);
    Touch* t = FindTouch(fingerId);
    if (t == nullptr) {
        // A move without a press is taken as the press it must have followed.
        Press(fingerId, position);
        return;
    }
    // Adds up over the frame: moves from 10 to 13 to 15 give a delta of 5.
    t->deltaPosition += position - t->position;
    t->position = position;
    // A touch that began this frame stays Began, or readers would miss the press.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::FingerUp(int32_t fingerId, Vector2 position, bool canceled) {
    InputRecorder::FingerUp(fingerId, position, canceled);
    Touch* t = FindTouch(fingerId);
    if (t == nullptr) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

void Input::MouseButton(int32_t button, bool down) {
    InputRecorder::MouseButton(button, down);
    if (!ValidButton(button)) return;
    const auto b = static_cast<size_t>(button);
    // Only a change sets an edge, so a repeated press gives no second down. A press and release
    // within one frame leave both down and up set, with held false.
    if (down && !s.held[b]) s.down[b] = true;
    if (!down && s.held[b]) s.up[b] = true;
    s.held[b] = down;
}

void Input::MouseMoved(Vector2 position) {
    InputRecorder::MouseMoved(position);
    s.mousePosition = position;
}

void Input::MouseWheel(float delta) {
    InputRecorder::MouseWheel(delta);
    s.wheel += delta;
}

void Input::Acceleration(Vector3 g) {
    InputRecorder::Acceleration(g);
    s.acceleration = g;
}

}  // namespace Platform
