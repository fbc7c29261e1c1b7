#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Cupidora::Content {

// Composes a low-poly mesh from rounded primitives. Each primitive is placed by the current
// placement (At) and gets its texture coordinates from a rectangle of the texture: either one
// point of it (Solid), or a front projection of the primitive onto it (Planar: model z across,
// y up, over the primitive's own extent). Normals are the primitives' own smooth normals, and
// every triangle is wound so that its front faces the way its normals point (clockwise seen from
// outside), which keeps back-face culling right whatever order a primitive lists its corners in.
class MeshBuilder {
public:
    struct UvRect {
        Platform::Vector2 min{0.0f, 0.0f};
        Platform::Vector2 max{1.0f, 1.0f};
        bool planar = false;
        // Planar only: which model axes run across and up the rectangle (0 x, 1 y, 2 z).
        int32_t uAxis = 2;
        int32_t vAxis = 1;
    };
    [[nodiscard]] static UvRect Solid(Platform::Vector2 min, Platform::Vector2 max) {
        return {min, max, false};
    }
    [[nodiscard]] static UvRect Planar(Platform::Vector2 min, Platform::Vector2 max, int32_t uAxis = 2,
                                       int32_t vAxis = 1) {
        return {min, max, true, uAxis, vAxis};
    }

    // Placement of the primitives that follow: a rotation (Euler degrees), then a translation.
    void At(Platform::Vector3 position, Platform::Vector3 eulerDegrees = {});

    // A box with rounded edges and corners, `half` its half size, `radius` the rounding (at most
    // the smallest half size); `bevel` segments per rounded edge.
    void Box(Platform::Vector3 centre, Platform::Vector3 half, float radius, const UvRect& uv,
             int32_t bevel = 2);
    // An ellipsoid; `segments` around y, `rings` from pole to pole.
    void Sphere(Platform::Vector3 centre, Platform::Vector3 radii, const UvRect& uv, int32_t segments = 10,
                int32_t rings = 7);
    // Part of an ellipsoid: azimuth from phi0 to phi1 (degrees, 0 along +x turning toward +z),
    // polar angle from the top down to thetaMax(phi) degrees, given at phi0 and phi1 and at the
    // middle, and eased between them.
    void SphereCap(Platform::Vector3 centre, Platform::Vector3 radii, float phi0, float phi1, float thetaAt0,
                   float thetaAtMiddle, float thetaAt1, const UvRect& uv, int32_t segments, int32_t rings);
    // A capsule from a to b whose end radii may differ (a tapered limb), capped with half spheres.
    void Capsule(Platform::Vector3 a, Platform::Vector3 b, float radiusA, float radiusB, const UvRect& uv,
                 int32_t segments = 10);
    // A surface of revolution about the local y axis through `base`: profile points are
    // (radius, height), listed from bottom to top; a zero radius closes the surface there.
    void Lathe(Platform::Vector3 base, const std::vector<Platform::Vector2>& profile, const UvRect& uv,
               int32_t segments = 12);
    // A ring about the local y axis: `major` the ring's radius, `minor` its tube's.
    void Torus(Platform::Vector3 centre, float major, float minor, const UvRect& uv, int32_t segments = 12,
               int32_t sides = 6);

    [[nodiscard]] int32_t vertexCount() const { return static_cast<int32_t>(m_vertices.size()); }
    [[nodiscard]] std::shared_ptr<Platform::Mesh> Build(std::string name) const;

private:
    // Adds one primitive's local vertices (with outward normals) and its triangles (indices into
    // them), placed and mapped.
    void AddPart(const std::vector<Platform::Vector3>& positions,
                 const std::vector<Platform::Vector3>& normals, const std::vector<uint32_t>& triangles,
                 const UvRect& uv);
    // A grid of rows x columns vertices, each row a ring or strip, joined into quads.
    static void GridTriangles(int32_t rows, int32_t columns, std::vector<uint32_t>& out);

    Platform::Vector3 m_position{};
    Platform::Quaternion m_rotation{};
    std::vector<Platform::Vector3> m_vertices;
    std::vector<Platform::Vector3> m_normals;
    std::vector<Platform::Vector2> m_uv;
    std::vector<uint32_t> m_triangles;
};

}  // namespace Cupidora::Content
