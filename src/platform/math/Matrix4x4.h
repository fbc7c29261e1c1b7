#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <array>

namespace Platform {

// A 4 × 4 matrix stored column by column (m[column * 4 + row]), acting on column vectors.
struct Matrix4x4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }
    [[nodiscard]] static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // A left-handed perspective projection onto clip space with depth -1 (near) to 1 (far).
    [[nodiscard]] static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearPlane,
                                               float farPlane);

    [[nodiscard]] float at(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }
    float& at(int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }

    [[nodiscard]] Matrix4x4 inverse() const;
    [[nodiscard]] Vector3 MultiplyPoint(Vector3 p) const;  // with the perspective divide
    [[nodiscard]] Vector3 MultiplyPoint3x4(Vector3 p) const;
    [[nodiscard]] Vector3 MultiplyVector(Vector3 v) const;
    // x, y, z and the w the product leaves before any divide.
    [[nodiscard]] std::array<float, 4> MultiplyHomogeneous(Vector3 p, float w) const;

    Matrix4x4 operator*(const Matrix4x4& o) const;
};

}  // namespace Platform
