#pragma once

#include "platform/math/Vector3.h"

#include <cmath>

namespace Platform {

struct QuaternionArc;

// A unit quaternion for rotations. Euler angles are in degrees and compose as
// yaw about y · pitch about x · roll about z: roll is applied first, yaw last.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    [[nodiscard]] static Quaternion Euler(Vector3 degrees);
    [[nodiscard]] static Quaternion Euler(float pitch, float yaw, float roll) {
        return Euler({pitch, yaw, roll});
    }
    [[nodiscard]] static Quaternion AngleAxis(float degrees, Vector3 axis);
    // The rotation that turns +z to `forward` and keeps +y as close to `up` as it can.
    [[nodiscard]] static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    [[nodiscard]] static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // The arc Slerp(a, b, t) follows, worked out once for many fractions along it (the keys of an
    // animation); Slerp(Arc(a, b), t) gives exactly Slerp(a, b, t).
    [[nodiscard]] static QuaternionArc Arc(Quaternion a, Quaternion b);
    [[nodiscard]] static Quaternion Slerp(const QuaternionArc& arc, float t);
    [[nodiscard]] static float Angle(Quaternion a, Quaternion b);

    // Euler angles in degrees, each in [0, 360).
    [[nodiscard]] Vector3 eulerAngles() const;
    [[nodiscard]] Quaternion inverse() const { return {-x, -y, -z, w}; }
    [[nodiscard]] Quaternion normalized() const {
        const float m = std::sqrt(x * x + y * y + z * z + w * w);
        if (m < 1e-12f) return identity();
        return {x / m, y / m, z / m, w / m};
    }

    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(Vector3 v) const;
    bool operator==(const Quaternion&) const = default;
};

// See Quaternion::Arc.
struct QuaternionArc {
    Quaternion from{};
    Quaternion to{};  // on the same side as `from`, so the arc is the shortest one
    float theta = 0.0f;
    float sinTheta = 0.0f;
    bool straight = true;  // so close that a normalized lerp stands in for the arc
};

}  // namespace Platform
