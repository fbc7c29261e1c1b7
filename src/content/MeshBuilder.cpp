/*
 * Builds rounded shapes as rows of points with outward normals and gathers them into one mesh. The
 * shape methods work in their own local space, let GridTriangles join neighbouring rows, and hand
 * the result to AddPart, which places, maps and winds it before appending it to the shared arrays.
 * The placement set by At applies to the primitives added after it, so it has to be set before
 * them. Build passes the gathered arrays to a new mesh.
 */
#include "content/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace Cupidora::Content {

using Platform::Quaternion;
using Platform::Vector2;
using Platform::Vector3;

namespace {

constexpr float kDegToRad = 0.017453292f;

// The fallback covers vectors too short to give a direction, such as the axis of a capsule whose
// two ends coincide.
Vector3 SafeNormal(Vector3 v, Vector3 fallback) {
    const float m = v.magnitude();
    return m > 1e-8f ? v / m : fallback;
}

// Any unit vector at right angles to `axis`.
Vector3 Perpendicular(Vector3 axis) {
    // The helper axis must not be nearly parallel to `axis`, or the cross product shrinks towards
    // zero. For (0, 1, 0) the x axis is taken and the result is (0, 0, -1).
    const Vector3 other = std::fabs(axis.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
    return Vector3::Cross(axis, other).normalized();
}

}  // namespace

// Replaces the previous placement instead of adding to it. Parts already added stay where they
// are, because AddPart bakes the transform into their vertices.
void MeshBuilder::At(Vector3 position, Vector3 eulerDegrees) {
    m_position = position;
    m_rotation = Quaternion::Euler(eulerDegrees);
}

// With 3 columns, the cell at row 0, column 1 has corners 1, 2, 4 and 5 and yields the triangles
// 1, 4, 2 and 2, 4, 5. Fewer than two rows or columns yield nothing.
void MeshBuilder::GridTriangles(int32_t rows, int32_t columns, std::vector<uint32_t>& out) {
    for (int32_t r = 0; r + 1 < rows; ++r) {
        for (int32_t c = 0; c + 1 < columns; ++c) {
            const auto i0 = static_cast<uint32_t>(r * columns + c);
            const auto i1 = i0 + 1;
            const auto i2 = i0 + static_cast<uint32_t>(columns);
            const auto i3 = i2 + 1;
            out.insert(out.end(), {i0, i2, i1, i1, i2, i3});
        }
    }
}

// Expects one normal per position. Vertices, normals and texture coordinates grow by the same
// count here, so a single index addresses all three arrays.
void MeshBuilder::AddPart(const std::vector<Vector3>& positions, const std::vector<Vector3>& normals,
                          const std::vector<uint32_t>& triangles, const UvRect& uv) {
    // Taken before this part's vertices are appended: with 40 already stored, local index 3
    // becomes 43.
    const auto base = static_cast<uint32_t>(m_vertices.size());
    std::vector<Vector3> placed;
    placed.reserve(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        placed.push_back(m_rotation * positions[i] + m_position);
        m_normals.push_back((m_rotation * normals[i]).normalized());
    }
    // The extent is measured on the placed points, so a rotated part is still projected along the
    // model's axes, not its own.
    float uLo = 1e9f, uHi = -1e9f, vLo = 1e9f, vHi = -1e9f;
    for (const Vector3& p : placed) {
        uLo = std::min(uLo, p[uv.uAxis]);
        uHi = std::max(uHi, p[uv.uAxis]);
        vLo = std::min(vLo, p[uv.vAxis]);
        vHi = std::max(vHi, p[uv.vAxis]);
    }
    for (const Vector3& p : placed) {
        if (!uv.planar) {
            m_uv.push_back((uv.min + uv.max) * 0.5f);
            continue;
        }
        // A point at 3 in an extent from 2 to 6 gives 0.25, which lands at 0.6 in a rectangle from
        // 0.5 to 0.9. A part with no extent along the axis takes the middle, which avoids dividing
        // by zero.
        const float s = uHi > uLo ? (p[uv.uAxis] - uLo) / (uHi - uLo) : 0.5f;
        const float t = vHi > vLo ? (p[uv.vAxis] - vLo) / (vHi - vLo) : 0.5f;
        m_uv.push_back({uv.min.x + (uv.max.x - uv.min.x) * s, uv.min.y + (uv.max.y - uv.min.y) * t});
    }
    m_vertices.insert(m_vertices.end(), placed.begin(), placed.end());
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        uint32_t a = base + triangles[t];
        uint32_t b = base + triangles[t + 1];
        uint32_t c = base + triangles[t + 2];
        const Vector3 face = Vector3::Cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
        // Pole rows and closed lathe ends give zero-area triangles: nothing to draw.
        if (face.magnitude() < 1e-10f) continue;
        // The summed corner normals decide which side is the front, so a shape that supplied
        // inward normals would come out facing inward.
        if (Vector3::Dot(face, m_normals[a] + m_normals[b] + m_normals[c]) < 0.0f) std::swap(b, c);
        m_triangles.insert(m_triangles.end(), {a, b, c});
    }
}

// Lays a grid over each of the six faces of the sharp box, then pulls the points near edges and
// corners in onto the rounding.
void MeshBuilder::Box(Vector3 centre, Vector3 half, float radius, const UvRect& uv, int32_t bevel) {
    // A radius beyond the smallest half size would make the flat part negative and put the axis
    // values out of order.
    const float r = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    bevel = std::max(bevel, 1);
    // Coordinates along one axis: the rounded band at each end, spaced by angle, then the flat.
    auto axisValues = [&](float h) {
        // For h = 1, r = 0.5 and bevel = 2 the values are -1, -0.854, -0.5, 0.5, 0.854 and 1. When
        // r equals h the two middle values coincide, and AddPart drops the empty cells between
        // them.
        std::vector<float> values;
        for (int32_t k = 0; k <= bevel; ++k) {
            values.push_back(-(h - r) - r * std::cos(static_cast<float>(k) / static_cast<float>(bevel) *
                                                     90.0f * kDegToRad));
        }
        for (int32_t k = bevel; k >= 0; --k) {
            values.push_back((h - r) + r * std::cos(static_cast<float>(k) / static_cast<float>(bevel) *
                                                    90.0f * kDegToRad));
        }
        return values;
    };
    const std::vector<float> xs = axisValues(half.x), ys = axisValues(half.y), zs = axisValues(half.z);
    const Vector3 inner{half.x - r, half.y - r, half.z - r};
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<uint32_t> triangles;
    // Each face as its own grid; neighbours meet on identical points with identical normals.
    for (int32_t axis = 0; axis < 3; ++axis) {
        for (const float sign : {-1.0f, 1.0f}) {
            const int32_t ua = (axis + 1) % 3;
            const int32_t va = (axis + 2) % 3;
            const std::vector<float>& us = ua == 0 ? xs : (ua == 1 ? ys : zs);
            const std::vector<float>& vs = va == 0 ? xs : (va == 1 ? ys : zs);
            const auto first = static_cast<uint32_t>(positions.size());
            for (const float v : vs) {
                for (const float u : us) {
                    Vector3 p{};
                    p[axis] = sign * half[axis];
                    p[ua] = u;
                    p[va] = v;
                    // The nearest point of the inner box is the centre of the rounding. With half
                    // sizes 1 and radius 0.5, the face point (1, 0.854, 0) has core (0.5, 0.5, 0)
                    // and normal (0.816, 0.577, 0), so it moves to about (0.908, 0.789, 0). On the
                    // flat part the normal is the face's own and the point stays put.
                    const Vector3 core{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y),
                                       std::clamp(p.z, -inner.z, inner.z)};
                    Vector3 faceNormal{};
                    faceNormal[axis] = sign;
                    // Without rounding the face normal is used as it is, which leaves hard edges
                    // between the faces.
                    const Vector3 n = r > 1e-6f ? SafeNormal(p - core, faceNormal) : faceNormal;
                    positions.push_back(centre + (r > 1e-6f ? core + n * r : p));
                    normals.push_back(n);
                }
            }
            std::vector<uint32_t> grid;
            GridTriangles(static_cast<int32_t>(vs.size()), static_cast<int32_t>(us.size()), grid);
            for (const uint32_t index : grid) triangles.push_back(first + index);
        }
    }
    AddPart(positions, normals, triangles, uv);
}

// With the same angle at all three places the cap's parabola is constant, so each column runs the
// full 180 degrees from pole to pole.
void MeshBuilder::Sphere(Vector3 centre, Vector3 radii, const UvRect& uv, int32_t segments, int32_t rings) {
    SphereCap(centre, radii, 0.0f, 360.0f, 180.0f, 180.0f, 180.0f, uv, segments, rings);
}

void MeshBuilder::SphereCap(Vector3 centre, Vector3 radii, float phi0, float phi1, float thetaAt0,
                            float thetaAtMiddle, float thetaAt1, const UvRect& uv, int32_t segments,
                            int32_t rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    for (int32_t r = 0; r <= rings; ++r) {
        // One column more than there are segments: on a full turn the last one lies on the first
        // and closes the seam.
        for (int32_t s = 0; s <= segments; ++s) {
            const float f = static_cast<float>(s) / static_cast<float>(segments);
            // Ease the edge through the middle value: a parabola through the three given angles.
            const float edge = thetaAt0 * (1 - f) * (1 - 2 * f) + thetaAtMiddle * 4 * f * (1 - f) +
                               thetaAt1 * f * (2 * f - 1);
            // Rows divide each column's own angle evenly, so the lower rim follows the curve.
            // Angles of 40, 100 and 60 give 15 + 75 - 7.5 = 82.5 degrees a quarter of the way
            // along.
            const float theta = edge * static_cast<float>(r) / static_cast<float>(rings) * kDegToRad;
            const float phi = (phi0 + (phi1 - phi0) * f) * kDegToRad;
            const Vector3 unit{std::sin(theta) * std::cos(phi), std::cos(theta),
                               std::sin(theta) * std::sin(phi)};
            positions.push_back(centre + Vector3{unit.x * radii.x, unit.y * radii.y, unit.z * radii.z});
            // Dividing by the radii, not multiplying, keeps the normal at right angles to a
            // stretched surface. The radii must therefore not be zero.
            normals.push_back(SafeNormal({unit.x / radii.x, unit.y / radii.y, unit.z / radii.z}, unit));
        }
    }
    std::vector<uint32_t> triangles;
    GridTriangles(rings + 1, segments + 1, triangles);
    AddPart(positions, normals, triangles, uv);
}

// Sweeps rings around the axis from b to a. The side wall needs no code of its own: it is the
// strip between the last ring at b and the first ring at a.
void MeshBuilder::Capsule(Vector3 a, Vector3 b, float radiusA, float radiusB, const UvRect& uv,
                          int32_t segments) {
    segments = std::max(segments, 3);
    const Vector3 axis = SafeNormal(b - a, {0, 1, 0});
    const Vector3 t = Perpendicular(axis);
    const Vector3 s = Vector3::Cross(axis, t);
    constexpr int32_t kCapRings = 3;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    // Rows from the tip beyond b down to the tip beyond a.
    int32_t rows = 0;
    for (int32_t end = 0; end < 2; ++end) {
        const Vector3 c = end == 0 ? b : a;
        const float radius = end == 0 ? radiusB : radiusA;
        for (int32_t k = 0; k <= kCapRings; ++k) {
            // The rows at b stand at 0, 30, 60 and 90 degrees from the axis and those at a at 90,
            // 120, 150 and 180. The 90 degree ring thus occurs once at each end, with that end's
            // radius.
            const float theta = (end == 0 ? static_cast<float>(k) : static_cast<float>(kCapRings + k)) /
                                static_cast<float>(2 * kCapRings) * 180.0f * kDegToRad;
            for (int32_t j = 0; j <= segments; ++j) {
                const float phi = static_cast<float>(j) / static_cast<float>(segments) * 360.0f * kDegToRad;
                const Vector3 n =
                    axis * std::cos(theta) + (t * std::cos(phi) + s * std::sin(phi)) * std::sin(theta);
                positions.push_back(c + n * radius);
                normals.push_back(n);
            }
            ++rows;
        }
    }
    std::vector<uint32_t> triangles;
    GridTriangles(rows, segments + 1, triangles);
    AddPart(positions, normals, triangles, uv);
}

// Profile order matters, because the normals are derived from the direction of travel. A profile
// with fewer than two points adds nothing.
void MeshBuilder::Lathe(Vector3 base, const std::vector<Vector2>& profile, const UvRect& uv,
                        int32_t segments) {
    if (profile.size() < 2) return;
    segments = std::max(segments, 3);
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    const size_t n = profile.size();
    for (size_t i = 0; i < n; ++i) {
        // A point repeated in the profile makes a crease: each copy takes the slope of its own side.
        const Vector2 prev = i > 0 && !(profile[i - 1] == profile[i]) ? profile[i - 1] : profile[i];
        const Vector2 next = i + 1 < n && !(profile[i + 1] == profile[i]) ? profile[i + 1] : profile[i];
        Vector2 tangent = next - prev;
        // Both neighbours can equal the point, as when the first point is doubled. The slope then
        // comes from two points ahead, or is straight up at the last point.
        if (tangent.magnitude() < 1e-8f)
            tangent = i + 1 < n ? profile[std::min(i + 2, n - 1)] - profile[i] : Vector2{0, 1};
        // Turns the slope a quarter turn, away from the axis on a rising profile. For (0, 0), (1,
        // 0), (1, 0), (1, 2) the first copy of (1, 0) faces down and the second faces sideways,
        // giving a sharp rim.
        const Vector2 outward = Vector2{tangent.y, -tangent.x}.normalized();
        for (int32_t j = 0; j <= segments; ++j) {
            const float phi = static_cast<float>(j) / static_cast<float>(segments) * 360.0f * kDegToRad;
            positions.push_back(
                base + Vector3{profile[i].x * std::cos(phi), profile[i].y, profile[i].x * std::sin(phi)});
            normals.push_back(Vector3{outward.x * std::cos(phi), outward.y, outward.x * std::sin(phi)});
        }
    }
    std::vector<uint32_t> triangles;
    GridTriangles(static_cast<int32_t>(n), segments + 1, triangles);
    AddPart(positions, normals, triangles, uv);
}

void MeshBuilder::Torus(Vector3 centre, float major, float minor, const UvRect& uv, int32_t segments,
                        int32_t sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    for (int32_t i = 0; i <= sides; ++i) {
        const float psi = static_cast<float>(i) / static_cast<float>(sides) * 360.0f * kDegToRad;
        for (int32_t j = 0; j <= segments; ++j) {
            const float phi = static_cast<float>(j) / static_cast<float>(segments) * 360.0f * kDegToRad;
            // At psi 0 the normal points away from the ring's centre and at 180 degrees towards
            // it, so a major of 2 and a minor of 0.5 span radii from 1.5 to 2.5.
            const Vector3 normal{std::cos(phi) * std::cos(psi), std::sin(psi), std::sin(phi) * std::cos(psi)};
            positions.push_back(centre + Vector3{std::cos(phi) * major, 0, std::sin(phi) * major} +
                                normal * minor);
            normals.push_back(normal);
        }
    }
    std::vector<uint32_t> triangles;
    GridTriangles(sides + 1, segments + 1, triangles);
    AddPart(positions, normals, triangles, uv);
}

// Leaves the builder's arrays as they are, so more parts can be added and another mesh built from
// the larger set.
std::shared_ptr<Platform::Mesh> MeshBuilder::Build(std::string name) const {
    auto mesh = std::make_shared<Platform::Mesh>(std::move(name));
    mesh->vertices(m_vertices);
    mesh->normals(m_normals);
    mesh->uv(m_uv);
    mesh->triangles(m_triangles);
    return mesh;
}

}  // namespace Cupidora::Content
