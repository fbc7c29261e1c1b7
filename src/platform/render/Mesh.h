#pragma once

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// Triangle geometry in local space, shared by every filter that draws it (std::shared_ptr).
// Set the vertices first: the other attributes must have one entry per vertex (or none) and
// every triangle index must name a vertex, else the set is refused with an error. Front faces
// wind clockwise as seen from the front (the world is left-handed).
class Mesh {
public:
    explicit Mesh(std::string name = {}) : m_name(std::move(name)) {}

    [[nodiscard]] const std::string& name() const { return m_name; }
    void name(std::string value) { m_name = std::move(value); }

    [[nodiscard]] const std::vector<Vector3>& vertices() const { return m_vertices; }
    // Also recomputes the bounds. A new vertex count drops the attributes and triangles that no
    // longer fit, with a warning.
    void vertices(std::vector<Vector3> value);
    [[nodiscard]] const std::vector<Vector3>& normals() const { return m_normals; }
    void normals(std::vector<Vector3> value);
    [[nodiscard]] const std::vector<Vector2>& uv() const { return m_uv; }
    void uv(std::vector<Vector2> value);
    [[nodiscard]] const std::vector<Color>& colors() const { return m_colors; }
    void colors(std::vector<Color> value);
    // Three indices a triangle.
    [[nodiscard]] const std::vector<uint32_t>& triangles() const { return m_triangles; }
    void triangles(std::vector<uint32_t> value);

    [[nodiscard]] int32_t vertexCount() const { return static_cast<int32_t>(m_vertices.size()); }
    void Clear();

    // Smooth normals: each vertex gets the area-weighted sum of the faces that use it, normalized.
    // A vertex no triangle uses gets (0, 0, 0).
    void RecalculateNormals();
    void RecalculateBounds();
    // Local space; empty (zero size at the origin) without vertices.
    [[nodiscard]] const Bounds& bounds() const { return m_bounds; }

    // Grows by one on every change to the geometry; a renderer re-uploads when it differs.
    [[nodiscard]] uint64_t revision() const { return m_revision; }

private:
    template <class T>
    bool FitsVertices(const std::vector<T>& attribute, const char* what) const;

    std::string m_name;
    std::vector<Vector3> m_vertices;
    std::vector<Vector3> m_normals;
    std::vector<Vector2> m_uv;
    std::vector<Color> m_colors;
    std::vector<uint32_t> m_triangles;
    Bounds m_bounds;
    uint64_t m_revision = 1;
};

}  // namespace Platform
