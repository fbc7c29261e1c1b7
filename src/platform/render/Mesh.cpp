/*
 * Keeps the arrays of a mesh consistent with one another. Vertices come first: attribute setters
 * check their length against them and the triangle setter checks each index, and a refused set
 * leaves the old data and revision untouched. Accepted changes raise the revision, and new
 * vertices also refresh the bounds.
 */
#include "platform/render/Mesh.h"

#include "platform/core/Engine.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace Platform {

// An empty attribute passes, which is how a caller removes normals, uv or colours.
template <class T>
bool Mesh::FitsVertices(const std::vector<T>& attribute, const char* what) const {
    if (attribute.empty() || attribute.size() == m_vertices.size()) return true;
    Log::Error("Mesh '" + m_name + "': " + std::to_string(attribute.size()) + " " + what + " for " +
               std::to_string(m_vertices.size()) + " vertices; set the vertices first");
    return false;
}

void Mesh::vertices(std::vector<Vector3> value) {
    const bool resized = value.size() != m_vertices.size();
    m_vertices = std::move(value);
    if (resized) {
        bool dropped = !m_normals.empty() || !m_uv.empty() || !m_colors.empty();
        m_normals.clear();
        m_uv.clear();
        m_colors.clear();
        const size_t count = m_vertices.size();
        // Triangles survive a resize if every index still fits. With indices 0, 1, 2, 0, 2, 3,
        // going from 4 vertices to 3 drops the whole list because of index 3, while going to 6
        // keeps it.
        if (std::any_of(m_triangles.begin(), m_triangles.end(), [count](uint32_t i) { return i >= count; })) {
            m_triangles.clear();
            dropped = true;
        }
        if (dropped) {
            Log::Warning("Mesh '" + m_name +
                         "': the vertex count changed; attributes and triangles that no "
                         "longer fit were dropped");
        }
    }
    RecalculateBounds();
    ++m_revision;
}

void Mesh::normals(std::vector<Vector3> value) {
    if (!FitsVertices(value, "normals")) return;
    m_normals = std::move(value);
    ++m_revision;
}

void Mesh::uv(std::vector<Vector2> value) {
    if (!FitsVertices(value, "uv")) return;
    m_uv = std::move(value);
    ++m_revision;
}

void Mesh::colors(std::vector<Color> value) {
    if (!FitsVertices(value, "colors")) return;
    m_colors = std::move(value);
    ++m_revision;
}

void Mesh::triangles(std::vector<uint32_t> value) {
    if (value.size() % 3 != 0) {
        Log::Error("Mesh '" + m_name + "': " + std::to_string(value.size()) +
                   " triangle indices is not a multiple of 3");
        return;
    }
    const size_t count = m_vertices.size();
    // Every index is checked before anything is stored; RecalculateNormals relies on this to index
    // the vertices without checks.
    for (uint32_t index : value) {
        if (index >= count) {
            Log::Error("Mesh '" + m_name + "': the triangle index " + std::to_string(index) + " is out of " +
                       std::to_string(count) + " vertices");
            return;
        }
    }
    m_triangles = std::move(value);
    ++m_revision;
}

void Mesh::Clear() {
    m_vertices.clear();
    m_normals.clear();
    m_uv.clear();
    m_colors.clear();
    m_triangles.clear();
    m_bounds = Bounds{};
    ++m_revision;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sums(m_vertices.size());
    for (size_t t = 0; t + 2 < m_triangles.size(); t += 3) {
        const uint32_t a = m_triangles[t];
        const uint32_t b = m_triangles[t + 1];
        const uint32_t c = m_triangles[t + 2];
        // The cross product's length is twice the face area, which is the weight wanted; for a
        // clockwise face in a left-handed world it points out of the front.
        const Vector3 face = Vector3::Cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
        sums[a] += face;
        sums[b] += face;
        sums[c] += face;
    }
    for (Vector3& n : sums) n = n.normalized();
    // Skips FitsVertices because the sums were sized from the vertices.
    m_normals = std::move(sums);
    ++m_revision;
}

void Mesh::RecalculateBounds() {
    // Renderers keep world bounds worked out from these; they must look again.
    Engine::NoteAppearanceChange();
    if (m_vertices.empty()) {
        m_bounds = Bounds{};
        return;
    }
    // Starts at the first vertex, not the origin, which the box would otherwise always include: x
    // values 5 and 7 give 5 to 7, not 0 to 7.
    Bounds b{m_vertices.front(), Vector3::zero()};
    for (const Vector3& v : m_vertices) b.Encapsulate(v);
    m_bounds = b;
}

}  // namespace Platform
