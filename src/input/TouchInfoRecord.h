#pragma once

#include "input/TouchInfo.h"
#include "platform/input/Input.h"
#include "platform/math/Rect.h"

#include <cstdint>
#include <vector>

namespace BaseSystem {

// Follows one finger over time: the latest sample, the samples of the frames in which the touch
// began and ended, and a short history of the latest samples, one per frame. Every sample is made
// once in the constructor and rewritten in place, so a sample a caller holds stays valid (its
// contents change with the next update) and feeding a record allocates nothing.
//
// Rectangles are top-left-origin pixels, like a sample's position; directions are angles in those
// coordinates (0 right, +pi/2 down) and sector numbers of Math::CalcAngleType, -1 for none.
class TouchInfoRecord {
public:
    TouchInfoRecord(int32_t id, int32_t recentCapacity);
    TouchInfoRecord(const TouchInfoRecord&) = delete;
    TouchInfoRecord& operator=(const TouchInfoRecord&) = delete;

    [[nodiscard]] int32_t id() const { return m_id; }
    void id(int32_t value) { m_id = value; }
    [[nodiscard]] int32_t recentCapacity() const { return static_cast<int32_t>(m_recentInfos.size()); }
    [[nodiscard]] TouchInfo& currentInfo() { return m_currentInfo; }
    [[nodiscard]] const TouchInfo& currentInfo() const { return m_currentInfo; }
    void currentInfo(const TouchInfo& value) { m_currentInfo.Copy(value); }
    [[nodiscard]] TouchInfo& beganInfo() { return m_beganInfo; }
    [[nodiscard]] const TouchInfo& beganInfo() const { return m_beganInfo; }
    void beganInfo(const TouchInfo& value) { m_beganInfo.Copy(value); }
    [[nodiscard]] TouchInfo& endedInfo() { return m_endedInfo; }
    [[nodiscard]] const TouchInfo& endedInfo() const { return m_endedInfo; }
    void endedInfo(const TouchInfo& value) { m_endedInfo.Copy(value); }

    // `pos` is the engine's position (pixels, origin bottom-left).
    void Update(Platform::TouchPhase phase, Platform::Vector2 pos);
    void UpdateBegan(Platform::Vector2 pos);
    // Moving or resting: both are reported as Moved.
    void UpdateStationary(Platform::Vector2 pos);
    void UpdateEnded(Platform::Vector2 pos);
    // No touch of this finger in this frame.
    void UpdateReleased();
    void UpdateRecent();

    // 0 is the newest sample; values beyond the oldest give the oldest.
    [[nodiscard]] TouchInfo& FindRecentInfo(int32_t frameFromLatest);
    [[nodiscard]] const TouchInfo& FindRecentInfo(int32_t frameFromLatest) const;
    // Pixels between the sample `frame` frames back and the latest; 0 when either is empty.
    [[nodiscard]] float GetRecentDeltaDistance(int32_t frame) const;
    // A movement of at least `distanceRate` screen diagonals since the sample `frame` frames back.
    [[nodiscard]] bool IsFlick(int32_t frame, float distanceRate) const;
    // The same, starting inside `rect` (edges included).
    [[nodiscard]] bool IsFlick(const Platform::Rect& rect, int32_t frame, float distanceRate) const;
    [[nodiscard]] int32_t GetSwipeAngleType(int32_t divCount, bool isHalfOffset = true) const;
    [[nodiscard]] int32_t GetFlickAngleType(int32_t divCount, int32_t frame, float distanceRate,
                                            bool isHalfOffset = true) const;
    [[nodiscard]] int32_t GetFlickAngleType(const Platform::Rect& rect, int32_t divCount, int32_t frame,
                                            float distanceRate, bool isHalfOffset = true) const;
    [[nodiscard]] float GetSwipeRadian() const;
    [[nodiscard]] float GetFlickRadian(int32_t frame, float distanceRate) const;
    [[nodiscard]] float GetSwipeDegree() const;
    [[nodiscard]] float GetFlickDegree(int32_t frame, float distance) const;

private:
    // Frames back, clamped into the history; a negative count reads as the newest sample.
    [[nodiscard]] int32_t ClampFrame(int32_t frame) const;
    [[nodiscard]] static bool Inside(const Platform::Rect& rect, Platform::Vector2 p);

    int32_t m_id;
    TouchInfo m_currentInfo;
    TouchInfo m_beganInfo;
    TouchInfo m_endedInfo;
    // Oldest at index 0, newest at the back.
    std::vector<TouchInfo> m_recentInfos;
};

}  // namespace BaseSystem
