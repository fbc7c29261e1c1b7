#include "input/Math.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace BaseSystem {
namespace {

using Platform::Color;
using Platform::Vector2;
using Platform::Vector3;

// The smallest positive float: a test x < kEpsilon means "x is zero or negative".
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

// Up to this many range steps the float wrap adds or subtracts one step at a time, so ordinary
// values round exactly as a step-by-step wrap does. Beyond it a step can be lost to rounding
// (a large value minus a small range is the same value) and the loop would never end, so the
// wrap is worked out in double precision at once.
constexpr double kMaxLoopSteps = 4096.0;

std::string Text(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

float WrapFar(float val, float min, float max) {
    const double length = static_cast<double>(max) - static_cast<double>(min);
    double wrapped;
    if (val < min) {
        const double rest = std::fmod(static_cast<double>(min) - static_cast<double>(val), length);
        wrapped = rest == 0.0 ? static_cast<double>(min) : static_cast<double>(min) + length - rest;
    } else {
        const double rest = std::fmod(static_cast<double>(val) - static_cast<double>(max), length);
        wrapped = rest == 0.0 ? static_cast<double>(max) : static_cast<double>(max) - length + rest;
    }
    return std::clamp(static_cast<float>(wrapped), min, max);
}

}  // namespace

bool Math::Random100(float rate) {
    // A NaN rate compares false with every draw, so it never succeeds.
    const float chance = std::clamp(rate, 0.0f, 100.0f);
    return Platform::Random::Range(0.0f, 100.0f) <= chance;
}

int32_t Math::Repeat(int32_t val, int32_t min, int32_t max) {
    // Our choice for a broken range (the step-by-step wrap would never end): log it and hand the
    // value back unchanged.
    if (max < min) {
        Platform::Log::Error("Math::Repeat: range " + std::to_string(min) + ".." + std::to_string(max) +
                             " is empty; value left as it is");
        return val;
    }
    // Adding or subtracting the period until the value is in range lands on the one value of the
    // range congruent to val; 64-bit keeps max - min + 1 and the offsets from overflowing.
    const int64_t period = static_cast<int64_t>(max) - static_cast<int64_t>(min) + 1;
    int64_t offset = (static_cast<int64_t>(val) - static_cast<int64_t>(min)) % period;
    if (offset < 0) offset += period;
    return static_cast<int32_t>(static_cast<int64_t>(min) + offset);
}

float Math::Repeat(float val, float min, float max) {
    // Our choice for a range of no length, a reversed one, or any value that is not finite (all of
    // which would make the wrap loop spin forever): log it and hand the value back unchanged.
    const float length = max - min;
    if (!std::isfinite(val) || !std::isfinite(min) || !std::isfinite(max) || !std::isfinite(length) ||
        !(max > min)) {
        Platform::Log::Error("Math::Repeat: cannot wrap " + Text(val) + " into " + Text(min) + ".." +
                             Text(max) + "; value left as it is");
        return val;
    }
    const double distance = val < min   ? static_cast<double>(min) - static_cast<double>(val)
                            : val > max ? static_cast<double>(val) - static_cast<double>(max)
                                        : 0.0;
    if (distance / static_cast<double>(length) > kMaxLoopSteps) return WrapFar(val, min, max);
    while (val < min) val += length;
    while (val > max) val -= length;
    return val;
}

Vector2 Math::Repeat(Vector2 val, Vector2 min, Vector2 max) {
    const Vector2 range = max - min;
    if (val.x < min.x) val.x += range.x;
    if (val.x > max.x) val.x -= range.x;
    if (val.y < min.y) val.y += range.y;
    if (val.y > max.y) val.y -= range.y;
    return val;
}

Vector3 Math::Repeat(Vector3 val, Vector3 min, Vector3 max) {
    const Vector3 range = max - min;
    for (int i = 0; i < 3; ++i) {
        if (val[i] < min[i]) val[i] += range[i];
        if (val[i] > max[i]) val[i] -= range[i];
    }
    return val;
}

Color Math::Repeat(Color val, Color min, Color max) {
    const Color range = max - min;
    for (int i = 0; i < 4; ++i) {
        if (val[i] < min[i]) val[i] += range[i];
        if (val[i] > max[i]) val[i] -= range[i];
    }
    return val;
}

Vector3 Math::NoClampLerp(Vector3 start, Vector3 end, float t) { return start + (end - start) * t; }

float Math::CalcRadian(Vector2 start, Vector2 end) { return std::atan2(end.y - start.y, end.x - start.x); }

float Math::CalcDegree(Vector2 start, Vector2 end) { return CalcRadian(start, end) * RAD_TO_DEG; }

int32_t Math::CalcAngleType(int32_t divCount, Vector2 start, Vector2 end, bool isHalfOffset) {
    if (divCount == 0) return -1;
    const float sectors = static_cast<float>(divCount);
    float angle = CalcRadian(start, end);
    if (isHalfOffset) angle += (PI2 / sectors) * 0.5f;
    if (angle < 0.0f) angle += PI2;
    return static_cast<int32_t>((angle / PI2) * sectors);
}

float Math::CalcNearDistancePointToLine(Vector3 point, Vector3 lineStart, Vector3 lineEnd,
                                        float& lineNearestTargetRate) {
    const Vector3 d = lineEnd - lineStart;
    const Vector3 w = point - lineStart;
    const float length = d.magnitude();
    if (Vector3::Dot(d, w) < kEpsilon) {
        // A segment of no length always lands here; its rate would be 0 / 0, so we write 0 instead,
        // as for any point at or before the start.
        lineNearestTargetRate = 0.0f;
        return Vector3::Distance(point, lineStart);
    }
    if (Vector3::Dot(lineStart - lineEnd, point - lineEnd) < kEpsilon) {
        lineNearestTargetRate = 1.0f;
        return Vector3::Distance(point, lineEnd);
    }
    lineNearestTargetRate = Vector3::Dot(d.normalized(), w) / length;
    return Vector3::Cross(d, w).magnitude() / length;
}

float Math::CalcNearDistanceLineToLine(Vector3 line1StartPoint, Vector3 line1EndPoint,
                                       Vector3 line2StartPoint, Vector3 line2EndPoint,
                                       float& line1NearestTargetRate, float& line2NearestTargetRate) {
    const Vector3 p1 = line1StartPoint;
    const Vector3 q1 = line1EndPoint;
    const Vector3 p2 = line2StartPoint;
    const Vector3 q2 = line2EndPoint;
    const Vector3 d1 = q1 - p1;
    const Vector3 d2 = q2 - p2;
    const Vector3 r = p2 - p1;
    const float a = Vector3::Dot(d2, d2);
    const float b = Vector3::Dot(d1, d2);
    const float c = Vector3::Dot(r, d2);
    float r1 = 0.0f;
    float r2 = 0.0f;
    if (a > 0.0f) {
        // The parts of d1 and r perpendicular to d2, negated.
        const Vector3 u = d2 * (b / a) - d1;
        const Vector3 v = d2 * (c / a) - r;
        const float e = Vector3::Dot(u, u);
        if (e < kEpsilon) {
            // Line 1 is parallel to line 2 or has no length: P1 projected onto line 2, unclamped, is
            // never further than the four end-to-end distances, so the result is the lines' distance.
            r2 = -Vector3::Dot(d2, r) / a;
            line1NearestTargetRate = 0.0f;
            line2NearestTargetRate = r2;
            return std::min({Vector3::Distance(p1, p2), Vector3::Distance(p1, q2), Vector3::Distance(q1, p2),
                             Vector3::Distance(q1, q2), Vector3::Distance(p1, p2 + d2 * r2)});
        }
        const float s = Vector3::Dot(u, v) / e;
        r1 = std::clamp(s, 0.0f, 1.0f);
        const float t = Vector3::Dot(d2, d1 * r1 - r) / a;
        r2 = std::clamp(t, 0.0f, 1.0f);
    }
    line1NearestTargetRate = r1;
    line2NearestTargetRate = r2;
    return Vector3::Distance(p1 + d1 * r1, p2 + d2 * r2);
}

}  // namespace BaseSystem
