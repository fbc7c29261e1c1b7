#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// One key of a joint's local rotation; `time` in seconds from the clip's start.
struct RotationKey {
    float time = 0.0f;
    Quaternion rotation{};
};

// One key of a joint's local position, in the parent's space.
struct PositionKey {
    float time = 0.0f;
    Vector3 position{};
};

// One key of an object's local scale.
struct ScaleKey {
    float time = 0.0f;
    Vector3 scale{1.0f, 1.0f, 1.0f};
};

// One key of the alpha of the object's CanvasGroup (the opacity of a UI element and everything
// under it).
struct AlphaKey {
    float time = 0.0f;
    float alpha = 1.0f;
};

// The keys of one joint, found by its hierarchy path under the animated object ("hips/spine"; an
// empty path is the animated object itself). Keys are kept in ascending time. Any list may be
// empty: that channel is left alone.
struct JointCurve {
    std::string path;
    std::vector<RotationKey> rotations;
    std::vector<PositionKey> positions;
    std::vector<ScaleKey> scales;
    std::vector<AlphaKey> alphas;
};

// A motion of an actor's joints, shared between the states and animators that play it.
// Between two keys rotations are slerped and positions lerped, along the shortest arc: a turn of
// 180 degrees or more between neighbouring keys needs a key in between.
class AnimationClip {
public:
    // A length of zero or less (or not a number) is refused with an error and taken as one
    // 60 Hz frame, so that normalized times stay finite.
    AnimationClip(std::string name, float lengthSeconds, bool loop);

    [[nodiscard]] const std::string& name() const { return m_name; }
    [[nodiscard]] float length() const { return m_length; }
    [[nodiscard]] bool isLooping() const { return m_loop; }
    // Ease in and out between every pair of keys instead of moving at a constant rate.
    [[nodiscard]] bool smooth() const { return m_smooth; }
    void smooth(bool value) { m_smooth = value; }

    // Keys may come in any order; a key at the time of an existing one replaces it.
    void AddRotationKey(std::string_view path, float time, Vector3 eulerDegrees);
    void AddRotationKey(std::string_view path, float time, Quaternion rotation);
    void AddPositionKey(std::string_view path, float time, Vector3 localPosition);
    void AddScaleKey(std::string_view path, float time, Vector3 localScale);
    void AddAlphaKey(std::string_view path, float time, float alpha);

    [[nodiscard]] const std::vector<JointCurve>& curves() const { return m_curves; }

    // Seconds into the clip for a playing time: wrapped into [0, length) when looping, held in
    // [0, length] otherwise.
    [[nodiscard]] float ClipTime(float seconds) const;
    // The curve's channel at a playing time; false (and `out` untouched) when it has no keys.
    bool SampleRotation(size_t curve, float seconds, Quaternion& out) const;
    bool SamplePosition(size_t curve, float seconds, Vector3& out) const;
    bool SampleScale(size_t curve, float seconds, Vector3& out) const;
    bool SampleAlpha(size_t curve, float seconds, float& out) const;

private:
    JointCurve& CurveFor(std::string_view path);
    // Fraction between two key times, eased when the clip is smooth.
    [[nodiscard]] float Fraction(float t0, float t1, float t) const;

    std::string m_name;
    std::vector<JointCurve> m_curves;
    float m_length = 1.0f;
    bool m_loop = false;
    bool m_smooth = false;
};

}  // namespace Platform
