/*
 * Builds rotations from an axis, Euler angles or a view direction, combines and applies them, and
 * blends between two of them. Blending takes two steps: Arc does the part that does not depend on
 * the fraction, and the Slerp that takes the arc weighs its two ends for one t. Rotating a vector
 * needs a quaternion of unit length, since nothing there divides by the length.
 */
#include "platform/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

// Brings an angle into [0, 360): -90 becomes 270 and 720 becomes 0.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // fmod can hand back 360 after the addition above for tiny negative inputs.
    return d >= 360.0f ? 0.0f : d;
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.normalized();
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 degrees) {
    const Quaternion yaw = AngleAxis(degrees.y, {0.0f, 1.0f, 0.0f});
    const Quaternion pitch = AngleAxis(degrees.x, {1.0f, 0.0f, 0.0f});
    const Quaternion roll = AngleAxis(degrees.z, {0.0f, 0.0f, 1.0f});
    // The rightmost factor acts first, so this product must keep its order to match what
    // eulerAngles takes apart.
    return yaw * pitch * roll;
}

Vector3 Quaternion::eulerAngles() const {
    // Rows of the rotation matrix that the yaw-pitch-roll order needs.
    const float m12 = 2.0f * (y * z - w * x);  // -sin(pitch)
    // Rounding can carry the sine just past 1, where asin would give NaN.
    const float sinPitch = std::clamp(-m12, -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    // The limit is reached about 0.8 degrees from straight up or down; past it roll is reported as
    // 0.
    if (std::fabs(sinPitch) < 0.9999f) {
        const float m02 = 2.0f * (x * z + w * y);
        const float m22 = 1.0f - 2.0f * (x * x + y * y);
        const float m10 = 2.0f * (x * y + w * z);
        const float m11 = 1.0f - 2.0f * (x * x + z * z);
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: yaw and roll share an axis, so put it all in yaw.
        const float m00 = 1.0f - 2.0f * (y * y + z * z);
        const float m20 = 2.0f * (x * z - w * y);
        yaw = std::atan2(-m20, m00);
    }
    return {Wrap360(pitch * kRadToDeg), Wrap360(yaw * kRadToDeg), Wrap360(roll * kRadToDeg)};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q × v) + 2 q × (q × v)
    const Vector3 q{x, y, z};
    const Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f).normalized();
    // With `up` along the view direction the cross product is zero, so world z stands in for it,
    // and x serves as right when the view runs along z too.
    if (r.sqrMagnitude() == 0.0f) r = Vector3::Cross(Vector3{0.0f, 0.0f, 1.0f}, f).normalized();
    if (r.sqrMagnitude() == 0.0f) r = Vector3{1.0f, 0.0f, 0.0f};
    const Vector3 u = Vector3::Cross(f, r);
    // Columns r, u, f form the rotation matrix; convert it to a quaternion.
    const float trace = r.x + u.y + f.z;
    Quaternion q;
    // Each branch divides by four times the component it takes a root for, picked to be well away
    // from 0. Looking along -z gives r = (-1, 0, 0), u = (0, 1, 0) and a trace of -1; the u.y
    // branch then gets s = 4 and the quaternion (0, 1, 0, 0), half a turn about y.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.normalized();
}

QuaternionArc Quaternion::Arc(Quaternion a, Quaternion b) {
    QuaternionArc arc;
    float cosTheta = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // b and -b are the same rotation; the sign with the positive dot product gives the shorter way
    // round.
    if (cosTheta < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    arc.from = a;
    arc.to = b;
    // Near a dot product of 1 sinTheta nears 0, and the division in Slerp would lose its
    // precision.
    arc.straight = cosTheta > 0.9995f;
    if (!arc.straight) {
        arc.theta = std::acos(cosTheta);
        arc.sinTheta = std::sin(arc.theta);
    }
    return arc;
}

Quaternion Quaternion::Slerp(const QuaternionArc& arc, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const Quaternion& a = arc.from;
    const Quaternion& b = arc.to;
    if (arc.straight) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .normalized();
    }
    const float sa = std::sin((1.0f - t) * arc.theta) / arc.sinTheta;
    const float sb = std::sin(t * arc.theta) / arc.sinTheta;
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return Slerp(Arc(a, b), t); }

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute dot product is the cosine of half the angle between the rotations, hence the
    // doubling below.
    const float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

}  // namespace Platform
