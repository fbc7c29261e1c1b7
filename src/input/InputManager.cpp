/*
 * Turns touches or mouse input into per-finger histories and answers queries about touches,
 * pinches and flicks from them. Update blends the accelerometer reading, then polls one input
 * source: the poll updates the finger records, rebuilds the list of current touches and last works
 * out the pinch. The queries read what the latest Update left behind. Awake has to create the
 * records before the first poll, which dereferences them unchecked.
 */
#include "input/InputManager.h"

#include "platform/core/Application.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace BaseSystem {

using Platform::Input;
using Platform::Vector2;
using Platform::Vector3;

// Repeated calls return the same object while it lives. The handle is set here and not in Awake,
// so a component added another way is not found through instance().
InputManager* InputManager::Create() {
    if (InputManager* existing = instance()) return existing;
    s_instance = &Platform::SceneObject::Create("InputManager").AddComponent<InputManager>();
    return instance();
}

void InputManager::Awake() {
    Platform::SceneObject::DontDestroyOnLoad(gameObject());
    for (int32_t i = 0; i < FINGER_COUNT; ++i) {
        touchInfoRecords[static_cast<size_t>(i)] = std::make_unique<TouchInfoRecord>(i, RECORD_FRAME_SIZE);
    }
}

// Starts the filter at the current reading. From zero, a blend of 1/60 per frame would have
// covered only about 63% of the way after 60 frames.
void InputManager::Start() { m_lowPassAcceleration = Input::acceleration(); }

void InputManager::Update() {
    // A fixed blend per frame, whatever the frame time.
    m_lowPassAcceleration =
        m_lowPassAcceleration + (Input::acceleration() - m_lowPassAcceleration) * LOW_PASS_FILTER_FACTOR;
    if (Platform::Application::isMobilePlatform()) {
        PollTouches();
    } else {
        PollMouse();
    }
}

void InputManager::PollTouches() {
    m_touchCount = 0;
    const int32_t engineTouches = Input::touchCount();
    // Walks finger ids rather than engine touches, which puts the list in id order: touches with
    // ids 2 and 0 are listed as 0, 2. Ids of 4 and above are ignored.
    for (int32_t finger = 0; finger < FINGER_COUNT; ++finger) {
        TouchInfoRecord& record = *touchInfoRecords[static_cast<size_t>(finger)];
        bool found = false;
        for (int32_t i = 0; i < engineTouches; ++i) {
            const Platform::Touch touch = Input::GetTouch(i);
            if (touch.fingerId != finger) continue;
            record.Update(touch.phase, touch.position);
            // Taken after the record's update, so the list points at this frame's sample, which
            // the record owns.
            touchInfoList[static_cast<size_t>(m_touchCount++)] = &record.FindRecentInfo(0);
            found = true;
            break;
        }
        if (!found) record.UpdateReleased();
    }
    // Drops last frame's pointers beyond the new count. The pinch comes after, since it reads the
    // first two entries of the finished list.
    ClearListFrom(m_touchCount);
    UpdateTouchPinch();
}

void InputManager::PollMouse() {
    m_touchCount = 0;
    const bool down = Input::GetMouseButtonDown(0);
    const bool up = Input::GetMouseButtonUp(0);
    const bool held = Input::GetMouseButton(0);
    const Vector2 pointer{Input::mousePosition().x, Input::mousePosition().y};
    TouchInfoRecord& record = *touchInfoRecords[0];
    // Press and release are tested before held, so a frame that reports both an edge and a held
    // button records the edge.
    if (down) {
        record.UpdateBegan(pointer);
    } else if (up) {
        record.UpdateEnded(pointer);
    } else if (held) {
        record.UpdateStationary(pointer);
    } else {
        record.UpdateReleased();
    }
    // The release frame still counts as a touch, so callers can see the ended sample in the list.
    if (down || up || held) {
        touchInfoList[0] = &record.FindRecentInfo(0);
        m_touchCount = 1;
    }
    ClearListFrom(m_touchCount);
    UpdateMousePinch();
}

void InputManager::ClearListFrom(int32_t index) {
    for (auto i = static_cast<size_t>(index); i < touchInfoList.size(); ++i) touchInfoList[i] = nullptr;
}

void InputManager::UpdateTouchPinch() {
    // Fewer than two touches end the pinch and reset ratio and delta; the two lengths keep their
    // last values.
    if (m_touchCount < 2) {
        m_isPinch = false;
        m_pinchRatio = 1.0f;
        m_pinchDelta = 0.0f;
        return;
    }
    const float length = (GetTouchInfo(0)->position() - GetTouchInfo(1)->position()).magnitude();
    m_pinchCurrentLength = length;
    float previous = m_pinchRatio;
    // The first frame of a pinch sets the reference length and reports no change. Starting 200
    // pixels apart, a move to 300 gives ratio 1.5 and delta 0.5; a further move to 320 gives 1.6
    // and 0.1.
    if (!m_isPinch) {
        m_pinchStartLength = length;
        m_pinchRatio = 1.0f;
        m_pinchDelta = 0.0f;
        previous = 1.0f;
    }
    m_isPinch = true;
    // Two fingers that start on one point have no length to compare with: hold the ratio at 1
    // rather than publish an infinite or undefined factor.
    m_pinchRatio = m_pinchStartLength > 0.0f ? length / m_pinchStartLength : 1.0f;
    m_pinchDelta = m_pinchRatio - previous;
}

void InputManager::UpdateMousePinch() {
    if (Input::GetMouseButton(0) || Input::GetMouseButton(1)) {
        if (!m_isPinch) {
            m_pinchRatio = 1.0f;
            m_pinchDelta = 0.0f;
        }
        m_isPinch = true;
        const float wheel = Input::GetAxis("Mouse ScrollWheel");
        m_pinchRatio -= wheel;
        m_pinchDelta = -wheel;
    } else {
        m_pinchRatio = 1.0f;
        m_pinchDelta = 0.0f;
        m_isPinch = false;
    }
}

TouchInfo* InputManager::GetTouchInfo(int32_t order) const {
    if (order < 0 || order >= m_touchCount) return nullptr;
    return touchInfoList[static_cast<size_t>(order)];
}

TouchInfoRecord* InputManager::GetTouchInfoRecord(int32_t fingerId) const {
    if (fingerId < 0 || fingerId >= FINGER_COUNT) return nullptr;
    return touchInfoRecords[static_cast<size_t>(fingerId)].get();
}

// Null means only that the id is outside 0..3; a finger that is not down still yields its record's
// sample.
TouchInfo* InputManager::GetCurrentTouchInfo(int32_t fingerId) const {
    TouchInfoRecord* record = GetTouchInfoRecord(fingerId);
    return record != nullptr ? &record->currentInfo() : nullptr;
}

TouchInfo* InputManager::GetBeganTouchInfo(int32_t fingerId) const {
    TouchInfoRecord* record = GetTouchInfoRecord(fingerId);
    return record != nullptr ? &record->beganInfo() : nullptr;
}

TouchInfo* InputManager::GetEndedTouchInfo(int32_t fingerId) const {
    TouchInfoRecord* record = GetTouchInfoRecord(fingerId);
    return record != nullptr ? &record->endedInfo() : nullptr;
}

TouchInfo* InputManager::FindRecentTouchInfo(int32_t fingerId, int32_t frameFromLatest) const {
    TouchInfoRecord* record = GetTouchInfoRecord(fingerId);
    return record != nullptr ? &record->FindRecentInfo(frameFromLatest) : nullptr;
}

// Skips records whose newest sample is illegal, then compares the ids of the began samples, not
// the finger numbers. On equal ids the lower finger wins.
TouchInfoRecord* InputManager::GetFirstTouchInfoRecord() const {
    TouchInfoRecord* first = nullptr;
    for (const auto& record : touchInfoRecords) {
        if (!record || record->FindRecentInfo(0).IsIllegal()) continue;
        if (first == nullptr || record->beganInfo().id() < first->beganInfo().id()) first = record.get();
    }
    return first;
}

// All flick queries pass through here, so lifting a second finger reports nothing while the first
// record's finger is still down.
const TouchInfoRecord* InputManager::LiftedFirstRecord() const {
    const TouchInfoRecord* record = GetFirstTouchInfoRecord();
    if (record == nullptr || !record->FindRecentInfo(0).IsEnded()) return nullptr;
    return record;
}

bool InputManager::IsFlick() const {
    const TouchInfoRecord* r = LiftedFirstRecord();
    return r != nullptr && r->IsFlick(FLICK_FRAME, FLICK_DISTANCE_RATE);
}

bool InputManager::IsFlick(const Platform::RectTransform& rt) const {
    const TouchInfoRecord* r = LiftedFirstRecord();
    return r != nullptr && r->IsFlick(RectTransformToScreenSpace(rt), FLICK_FRAME, FLICK_DISTANCE_RATE);
}

int32_t InputManager::GetFlickAngleType(int32_t divCount, bool isHalfOffset) const {
    const TouchInfoRecord* r = LiftedFirstRecord();
    return r != nullptr ? r->GetFlickAngleType(divCount, FLICK_FRAME, FLICK_DISTANCE_RATE, isHalfOffset) : -1;
}

int32_t InputManager::GetFlickAngleType(const Platform::RectTransform& rt, int32_t divCount,
                                        bool isHalfOffset) const {
    const TouchInfoRecord* r = LiftedFirstRecord();
    if (r == nullptr) return -1;
    return r->GetFlickAngleType(RectTransformToScreenSpace(rt), divCount, FLICK_FRAME, FLICK_DISTANCE_RATE,
                                isHalfOffset);
}

bool InputManager::GetFlickPosition(Vector2& start, Vector2& end) const {
    // Cleared before the checks, so a false return leaves no old positions in the caller's
    // variables.
    start = Vector2{};
    end = Vector2{};
    const TouchInfoRecord* r = LiftedFirstRecord();
    if (r == nullptr || !r->IsFlick(FLICK_FRAME, FLICK_DISTANCE_RATE)) return false;
    // Index 0 is the newest sample, so a record of 5 reaches back to index 4 at most.
    start = r->FindRecentInfo(std::min(FLICK_FRAME, r->recentCapacity() - 1)).position();
    end = r->FindRecentInfo(0).position();
    return true;
}

Platform::Rect InputManager::RectTransformToScreenSpace(const Platform::RectTransform& rt) {
    // The element's pixel rectangle (its rect times its scale, placed at its pivot) with y
    // flipped to grow downward from the top of the screen.
    const Platform::Rect r = rt.ScreenRect();
    const auto screenHeight = static_cast<float>(Platform::Screen::height());
    // The flipped y is the distance from the screen's top to the element's top edge: on a
    // 1000-pixel screen, y 100 with height 50 becomes 850.
    return {r.x, screenHeight - r.y - r.height, r.width, r.height};
}

Vector3 InputManager::GetTrueAcceleration() { return Input::acceleration(); }

}  // namespace BaseSystem
