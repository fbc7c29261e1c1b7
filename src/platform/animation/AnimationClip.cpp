/*
 * Stores timed keys per joint path and turns a playing time into a blended value for one channel.
 * The Add methods find or create the curve for a path and insert the key in time order, which the
 * binary search used in sampling relies on. A sample maps the playing time into the clip, holds
 * the first or last key outside the keyed range, and otherwise blends the two neighbouring keys.
 * Curves are addressed by their index in a list that only grows at its end, so an index stays
 * valid.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

// Must stay above zero, because ClipTime takes fmod by the length and fmod by zero gives NaN.
constexpr float kFallbackLength = 1.0f / 60.0f;

// Inserts or replaces the key at `key.time`, keeping the list in ascending time.
template <class Key>
void InsertKey(std::vector<Key>& keys, Key key) {
    // With keys at 0, 1 and 2, a key at 1 lands on the existing one and replaces it, while a key
    // at 1.5 goes in before 2. Times match only when exactly equal.
    auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Key& k, float t) { return k.time < t; });
    if (at != keys.end() && at->time == key.time) {
        *at = key;
    } else {
        keys.insert(at, key);
    }
}

// Index of the last key at or before t; keys is not empty and t lies inside its range.
template <class Key>
size_t SegmentStart(const std::vector<Key>& keys, float t) {
    // With keys at 0, 0.5 and 1, t = 0.5 finds the key at 1 and returns index 1. A t before the
    // first key would wrap the subtraction round to a huge index.
    auto after =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    return static_cast<size_t>(after - keys.begin()) - 1;
}

float Mix(float a, float b, float u) { return a + (b - a) * u; }
Vector3 Mix(Vector3 a, Vector3 b, float u) { return Vector3::Lerp(a, b, u); }

// A linearly blended channel at a clip time; false when it has no keys.
template <class Key, class Value, class Read, class Fraction>
bool SampleKeys(const std::vector<Key>& keys, float t, Value& out, Read read, Fraction fraction) {
    if (keys.empty()) return false;
    if (t <= keys.front().time) {
        out = read(keys.front());
    } else if (t >= keys.back().time) {
        out = read(keys.back());
    } else {
        // Both ends are handled above, so t lies strictly inside the range and key i + 1 exists.
        const size_t i = SegmentStart(keys, t);
        out = Mix(read(keys[i]), read(keys[i + 1]), fraction(keys[i].time, keys[i + 1].time, t));
    }
    return true;
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float lengthSeconds, bool loop)
    : m_name(std::move(name)), m_loop(loop) {
    // The negated comparison also catches NaN, which fails every ordering test; infinity needs the
    // second check.
    if (!(lengthSeconds > 0.0f) || !std::isfinite(lengthSeconds)) {
        Log::Error("AnimationClip \"" + m_name + "\": length must be a positive number of seconds");
        lengthSeconds = kFallbackLength;
    }
    m_length = lengthSeconds;
}

void AnimationClip::AddRotationKey(std::string_view path, float time, Vector3 eulerDegrees) {
    AddRotationKey(path, time, Quaternion::Euler(eulerDegrees));
}

void AnimationClip::AddRotationKey(std::string_view path, float time, Quaternion rotation) {
    InsertKey(CurveFor(path).rotations, RotationKey{time, rotation.normalized()});
}

void AnimationClip::AddPositionKey(std::string_view path, float time, Vector3 localPosition) {
    InsertKey(CurveFor(path).positions, PositionKey{time, localPosition});
}

void AnimationClip::AddScaleKey(std::string_view path, float time, Vector3 localScale) {
    InsertKey(CurveFor(path).scales, ScaleKey{time, localScale});
}

void AnimationClip::AddAlphaKey(std::string_view path, float time, float alpha) {
    InsertKey(CurveFor(path).alphas, AlphaKey{time, alpha});
}

JointCurve& AnimationClip::CurveFor(std::string_view path) {
    for (JointCurve& c : m_curves) {
        if (c.path == path) return c;
    }
    // The returned reference holds only until the next new path, since growing the vector can move
    // the curves. The Add methods use it at once.
    m_curves.push_back(JointCurve{std::string(path), {}, {}, {}, {}});
    return m_curves.back();
}

float AnimationClip::ClipTime(float seconds) const {
    if (!std::isfinite(seconds)) return 0.0f;
    if (!m_loop) return std::clamp(seconds, 0.0f, m_length);
    float t = std::fmod(seconds, m_length);
    // fmod keeps the sign of its first argument: with a length of 2, a time of -0.5 becomes 1.5,
    // so reversed play runs back from the end.
    if (t < 0.0f) t += m_length;
    // fmod of a tiny negative time can come back as the length itself after the addition.
    return t >= m_length ? 0.0f : t;
}

float AnimationClip::Fraction(float t0, float t1, float t) const {
    const float span = t1 - t0;
    float u = span > 0.0f ? std::clamp((t - t0) / span, 0.0f, 1.0f) : 1.0f;
    // Smoothstep has zero slope at both ends, so motion comes to rest at each key. A quarter of
    // the way, 0.25, becomes 0.15625.
    if (m_smooth) u = u * u * (3.0f - 2.0f * u);
    return u;
}

bool AnimationClip::SampleRotation(size_t curve, float seconds, Quaternion& out) const {
    if (curve >= m_curves.size()) return false;
    const std::vector<RotationKey>& keys = m_curves[curve].rotations;
    if (keys.empty()) return false;
    const float t = ClipTime(seconds);
    if (t <= keys.front().time) {
        out = keys.front().rotation;
    } else if (t >= keys.back().time) {
        out = keys.back().rotation;
    } else {
        const size_t i = SegmentStart(keys, t);
        out = Quaternion::Slerp(keys[i].rotation, keys[i + 1].rotation,
                                Fraction(keys[i].time, keys[i + 1].time, t));
    }
    return true;
}

bool AnimationClip::SamplePosition(size_t curve, float seconds, Vector3& out) const {
    if (curve >= m_curves.size()) return false;
    const std::vector<PositionKey>& keys = m_curves[curve].positions;
    if (keys.empty()) return false;
    const float t = ClipTime(seconds);
    if (t <= keys.front().time) {
        out = keys.front().position;
    } else if (t >= keys.back().time) {
        out = keys.back().position;
    } else {
        const size_t i = SegmentStart(keys, t);
        out = Vector3::Lerp(keys[i].position, keys[i + 1].position,
                            Fraction(keys[i].time, keys[i + 1].time, t));
    }
    return true;
}

bool AnimationClip::SampleScale(size_t curve, float seconds, Vector3& out) const {
    if (curve >= m_curves.size()) return false;
    return SampleKeys(
        m_curves[curve].scales, ClipTime(seconds), out, [](const ScaleKey& k) { return k.scale; },
        [this](float t0, float t1, float t) { return Fraction(t0, t1, t); });
}

bool AnimationClip::SampleAlpha(size_t curve, float seconds, float& out) const {
    if (curve >= m_curves.size()) return false;
    return SampleKeys(
        m_curves[curve].alphas, ClipTime(seconds), out, [](const AlphaKey& k) { return k.alpha; },
        [this](float t0, float t1, float t) { return Fraction(t0, t1, t); });
}

}  // namespace Platform
