/*
 * Gives points and directions plain value arithmetic, component by component, with the products
 * and blends that the rotation, box and matrix code builds on. The operators check nothing, so NaN
 * and infinity pass through them; normalized is the one that turns a too short vector into zero
 * instead of dividing by its tiny length.
 */
#pragma once

#include "platform/math/Vector2.h"

#include <cmath>

namespace Platform {

// A 3D vector or point in single precision. The world is left-handed: x right, y up, z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // z becomes 0; the conversion is explicit, so a 2D value does not slip into 3D code unnoticed.
    constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }

    [[nodiscard]] constexpr Vector2 xy() const { return {x, y}; }
    [[nodiscard]] float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Enough for comparing lengths against a squared limit, without the root.
    [[nodiscard]] constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // The unit vector, or zero for a vector no longer than 0.00001.
    [[nodiscard]] Vector3 normalized() const {
        const float m = magnitude();
        // A NaN length fails this comparison too, so it also gives zero.
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }

    [[nodiscard]] static constexpr float Dot(Vector3 a, Vector3 b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // Right × up gives forward: (1, 0, 0) and (0, 1, 0) make (0, 0, 1). Swapping the arguments
    // flips the sign, and parallel vectors give zero.
    [[nodiscard]] static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    [[nodiscard]] static float Distance(Vector3 a, Vector3 b) {
        return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.magnitude();
    }
    [[nodiscard]] static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    // A t outside 0 to 1 runs on past the ends: from 0 to 10, t = 1.5 gives 15.
    [[nodiscard]] static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    [[nodiscard]] static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // Any index other than 0 or 1 reads z.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    // Compares exactly, so results that differ by rounding are unequal.
    constexpr bool operator==(const Vector3&) const = default;
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

}  // namespace Platform
