/*
 * Builds transform and projection matrices, multiplies and inverts them, and applies them to
 * points and directions. The three methods that return a Vector3 go through MultiplyHomogeneous
 * and differ in the w they feed in and in what they do with the w that comes out. TRS and inverse
 * address the column-by-column array directly instead of through at(row, column), so those two
 * depend on its layout.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>

namespace Platform {

// The first three columns are the scaled axes after rotation and the fourth is the position, so a
// point is scaled first, then turned, then moved.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion q, Vector3 scale) {
    const Vector3 right = q * Vector3{scale.x, 0.0f, 0.0f};
    const Vector3 up = q * Vector3{0.0f, scale.y, 0.0f};
    const Vector3 fwd = q * Vector3{0.0f, 0.0f, scale.z};
    Matrix4x4 r;
    r.m = {right.x, right.y, right.z, 0.0f, up.x,       up.y,       up.z,       0.0f,
           fwd.x,   fwd.y,   fwd.z,   0.0f, position.x, position.y, position.z, 1.0f};
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float n, float f) {
    const float t = 1.0f / std::tan(fovYDegrees * 0.017453292f * 0.5f);
    Matrix4x4 r;
    r.m.fill(0.0f);
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    // Clip w is the view depth z. With n = 1 and f = 3 the depth row is 2z - 3, so z = 1 gives -1
    // / 1 = -1 and z = 3 gives 3 / 3 = 1. The two planes must differ, or this divides by 0.
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2.0f * f * n / (f - n);
    r.at(3, 2) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            // Row times column, so in A * B the matrix B acts on a vector first.
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    }
    return r;
}

std::array<float, 4> Matrix4x4::MultiplyHomogeneous(Vector3 p, float w) const {
    std::array<float, 4> r{};
    for (int row = 0; row < 4; ++row) {
        r[static_cast<size_t>(row)] = at(row, 0) * p.x + at(row, 1) * p.y + at(row, 2) * p.z + at(row, 3) * w;
    }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const auto r = MultiplyHomogeneous(p, 1.0f);
    // A w of 0 has no finite point; dividing by 1 instead returns the raw x, y and z.
    const float w = r[3] != 0.0f ? r[3] : 1.0f;
    return {r[0] / w, r[1] / w, r[2] / w};
}

// Leaves the fourth row out, which matches MultiplyPoint where that row is 0, 0, 0, 1, as TRS
// makes it.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    const auto r = MultiplyHomogeneous(p, 1.0f);
    return {r[0], r[1], r[2]};
}

// A w of 0 cancels the translation column, so directions turn and scale but do not move.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    const auto r = MultiplyHomogeneous(v, 0.0f);
    return {r[0], r[1], r[2]};
}

Matrix4x4 Matrix4x4::inverse() const {
    // Cofactor expansion; a singular matrix gives the identity rather than infinities.
    const auto& a = m;
    std::array<float, 16> inv{};
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The first four elements are the first column, and their cofactors already stand in inv[0],
    // inv[4], inv[8] and inv[12].
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // The limit is absolute: a uniform scale of 1e-7 has a determinant of about 1e-21 and so
    // counts as singular.
    if (std::fabs(det) < 1e-20f) return r;
    const float invDet = 1.0f / det;
    for (size_t i = 0; i < 16; ++i) r.m[i] = inv[i] * invDet;
    return r;
}

}  // namespace Platform
