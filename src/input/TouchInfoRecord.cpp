/*
 * Turns the touch phases of one finger into samples and answers swipe and flick questions from
 * them. An update rewrites the latest sample, and the began or ended one when the phase asks for
 * it, then pushes the latest into the history through UpdateRecent. Swipes measure from the began
 * sample to the latest; flicks measure from a sample some frames back. The history counts updates,
 * so frame numbers hold only while the record gets one update per frame, with UpdateReleased for
 * frames without a touch.
 */
#include "input/TouchInfoRecord.h"

#include "input/Math.h"
#include "platform/core/Screen.h"

#include <algorithm>
#include <cmath>

namespace BaseSystem {

using Platform::Vector2;

// At least one slot is kept, because UpdateRecent calls back() and ClampFrame needs an upper bound
// of 0 or more.
TouchInfoRecord::TouchInfoRecord(int32_t id, int32_t recentCapacity)
    : m_id(id), m_recentInfos(static_cast<size_t>(std::max(recentCapacity, 1))) {}

void TouchInfoRecord::Update(Platform::TouchPhase phase, Vector2 pos) {
    switch (phase) {
        case Platform::TouchPhase::Began:
            UpdateBegan(pos);
            break;
        case Platform::TouchPhase::Moved:
        case Platform::TouchPhase::Stationary:
            UpdateStationary(pos);
            break;
        case Platform::TouchPhase::Ended:
        case Platform::TouchPhase::Canceled:
            UpdateEnded(pos);
            break;
    }
}

void TouchInfoRecord::UpdateBegan(Vector2 pos) {
    // Empties the history first, so a flick cannot measure from a sample of the finger's previous
    // touch.
    for (TouchInfo& info : m_recentInfos) info.Initialize();
    m_currentInfo.Setup(m_id, TouchState::Began, pos);
    m_beganInfo.Setup(m_id, TouchState::Began, pos);
    m_endedInfo.Initialize();
    UpdateRecent();
}

void TouchInfoRecord::UpdateStationary(Vector2 pos) {
    m_currentInfo.Setup(m_id, TouchState::Moved, pos);
    UpdateRecent();
}

void TouchInfoRecord::UpdateEnded(Vector2 pos) {
    m_currentInfo.Setup(m_id, TouchState::Ended, pos);
    m_endedInfo.Setup(m_id, TouchState::Ended, pos);
    UpdateRecent();
}

// Pushes an empty sample too, so old positions move out of the history as released frames pass.
void TouchInfoRecord::UpdateReleased() {
    m_currentInfo.Initialize();
    m_beganInfo.Initialize();
    m_endedInfo.Initialize();
    UpdateRecent();
}

void TouchInfoRecord::UpdateRecent() {
    // Shifts towards the front, starting at the oldest, so a sample is copied down before its slot
    // is overwritten; with a single slot the loop does not run.
    for (size_t i = 0; i + 1 < m_recentInfos.size(); ++i) m_recentInfos[i].Copy(m_recentInfos[i + 1]);
    m_recentInfos.back().Copy(m_currentInfo);
}

int32_t TouchInfoRecord::ClampFrame(int32_t frame) const {
    return std::clamp(frame, 0, recentCapacity() - 1);
}

TouchInfo& TouchInfoRecord::FindRecentInfo(int32_t frameFromLatest) {
    // With 5 slots, frame 0 reads index 4, and frame 9 is clamped to 4 and reads index 0.
    return m_recentInfos[static_cast<size_t>(recentCapacity() - 1 - ClampFrame(frameFromLatest))];
}

const TouchInfo& TouchInfoRecord::FindRecentInfo(int32_t frameFromLatest) const {
    return m_recentInfos[static_cast<size_t>(recentCapacity() - 1 - ClampFrame(frameFromLatest))];
}

float TouchInfoRecord::GetRecentDeltaDistance(int32_t frame) const {
    const TouchInfo& s = FindRecentInfo(frame);
    if (s.IsIllegal() || m_currentInfo.IsIllegal()) return 0.0f;
    return (s.position() - m_currentInfo.position()).magnitude();
}

bool TouchInfoRecord::IsFlick(int32_t frame, float distanceRate) const {
    const int32_t f = ClampFrame(frame);
    const auto width = static_cast<float>(Platform::Screen::width());
    const auto height = static_cast<float>(Platform::Screen::height());
    const float diagonal = std::sqrt(width * width + height * height);
    // On a 1080 by 1920 screen the diagonal is about 2203 pixels, so a rate of 0.1 needs about 220
    // pixels.
    return GetRecentDeltaDistance(f) / diagonal >= distanceRate;
}

bool TouchInfoRecord::Inside(const Platform::Rect& rect, Vector2 p) {
    return rect.xMin() <= p.x && p.x <= rect.xMax() && rect.yMin() <= p.y && p.y <= rect.yMax();
}

bool TouchInfoRecord::IsFlick(const Platform::Rect& rect, int32_t frame, float distanceRate) const {
    // The start of the movement is tested, not its end, so the finger may leave the rectangle.
    return IsFlick(frame, distanceRate) && Inside(rect, FindRecentInfo(ClampFrame(frame)).position());
}

float TouchInfoRecord::GetSwipeRadian() const {
    if (m_beganInfo.IsIllegal() || m_currentInfo.IsIllegal()) return 0.0f;
    return Math::CalcRadian(m_beganInfo.position(), m_currentInfo.position());
}

int32_t TouchInfoRecord::GetSwipeAngleType(int32_t divCount, bool isHalfOffset) const {
    // Sector 0 is a real direction, so a missing touch has to be -1.
    if (m_beganInfo.IsIllegal() || m_currentInfo.IsIllegal()) return -1;
    return Math::CalcAngleType(divCount, m_beganInfo.position(), m_currentInfo.position(), isHalfOffset);
}

float TouchInfoRecord::GetFlickRadian(int32_t frame, float distanceRate) const {
    const TouchInfo& s = FindRecentInfo(frame);
    if (s.IsIllegal() || !IsFlick(frame, distanceRate)) return 0.0f;
    return Math::CalcRadian(s.position(), m_currentInfo.position());
}

int32_t TouchInfoRecord::GetFlickAngleType(int32_t divCount, int32_t frame, float distanceRate,
                                           bool isHalfOffset) const {
    const TouchInfo& s = FindRecentInfo(frame);
    if (s.IsIllegal() || m_currentInfo.IsIllegal() || !IsFlick(frame, distanceRate)) return -1;
    return Math::CalcAngleType(divCount, s.position(), m_currentInfo.position(), isHalfOffset);
}

int32_t TouchInfoRecord::GetFlickAngleType(const Platform::Rect& rect, int32_t divCount, int32_t frame,
                                           float distanceRate, bool isHalfOffset) const {
    // An empty sample sits at (0, 0) and may pass this test, but the overload called below rejects
    // it with -1.
    if (!Inside(rect, FindRecentInfo(frame).position())) return -1;
    return GetFlickAngleType(divCount, frame, distanceRate, isHalfOffset);
}

float TouchInfoRecord::GetSwipeDegree() const { return GetSwipeRadian() * Math::RAD_TO_DEG; }

float TouchInfoRecord::GetFlickDegree(int32_t frame, float distance) const {
    return GetFlickRadian(frame, distance) * Math::RAD_TO_DEG;
}

}  // namespace BaseSystem
