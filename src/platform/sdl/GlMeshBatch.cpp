/*
 * Merges the meshes of a list of pieces into one vertex and one index buffer, cut into segments
 * that each take one draw call. End compares the new list with the one last built and calls Build
 * only on a difference. Build first packs everything on the CPU, then sends both buffers, then
 * points one vertex array at the start of each segment. Vertex arrays are kept from build to build
 * and matched to segments by position.
 */
#include "platform/sdl/GlMeshBatch.h"

#include "platform/render/Mesh.h"

#include "platform/sdl/GlApi.h"

#include <cstdint>

namespace Platform {
namespace {

// With this many vertices the highest index in a segment is 65,534, which fits the 16-bit index
// buffer.
constexpr size_t kMostSegmentVertices = 65'535;

}  // namespace

GlMeshBatch::~GlMeshBatch() {
    for (const uint32_t vao : m_vaos) glDeleteVertexArrays(1, &vao);
    if (m_vertexBuffer != 0) glDeleteBuffers(1, &m_vertexBuffer);
    if (m_indexBuffer != 0) glDeleteBuffers(1, &m_indexBuffer);
}

void GlMeshBatch::End(uint64_t trianglesPerDraw) {
    // The triangle limit counts as well as the pieces, because it decides where the segments are
    // cut.
    if (m_pieces == m_built && trianglesPerDraw == m_builtTrianglesPerDraw) return;
    Build(trianglesPerDraw);
    m_built = m_pieces;
    m_builtTrianglesPerDraw = trianglesPerDraw;
    ++m_builds;
}

void GlMeshBatch::Build(uint64_t trianglesPerDraw) {
    m_vertices.clear();
    m_indices.clear();
    m_segments.clear();
    if (m_vertexBuffer == 0) {
        glGenBuffers(1, &m_vertexBuffer);
        glGenBuffers(1, &m_indexBuffer);
    }
    uint64_t segmentTriangles = 0;
    for (size_t p = 0; p < m_pieces.size(); ++p) {
        const Piece& piece = m_pieces[p];
        // The renderer holds the mesh for the frame: the weak reference still reads it.
        const std::shared_ptr<Mesh> mesh = piece.mesh->mesh.lock();
        if (mesh == nullptr) continue;
        const size_t vertexCount = mesh->vertices().size();
        const std::vector<uint32_t>& indices = mesh->triangles();
        const auto triangles = static_cast<uint64_t>(indices.size() / 3);
        if (vertexCount > kMostSegmentVertices) continue;  // the renderer never batches one so large
        // The triangle limit cuts only a segment that already holds triangles, so a mesh above the
        // limit still gets a segment to itself. With a limit of 1,000, meshes of 600 and 500
        // triangles are split, since 1,100 is too many.
        const bool full =
            m_segments.empty() ||
            m_vertices.size() - m_segments.back().firstVertex + vertexCount > kMostSegmentVertices ||
            (segmentTriangles > 0 && segmentTriangles + triangles > trianglesPerDraw);
        if (full || m_segments.back().array != piece.array) {
            Segment s;
            s.array = piece.array;
            s.indexByteOffset = m_indices.size() * sizeof(uint16_t);
            s.firstVertex = m_vertices.size();
            m_segments.push_back(s);
            segmentTriangles = 0;
        }
        Segment& segment = m_segments.back();
        // The mesh's own indices, moved to where its vertices sit in the segment.
        const size_t base = m_vertices.size() - segment.firstVertex;
        m_vertices.resize(m_vertices.size() + vertexCount);
        // The slot is the place in m_pieces, not a count of packed meshes, so a piece skipped
        // above still uses up its number.
        GlMeshCache::Pack(*mesh, static_cast<uint16_t>(p), m_normals,
                          m_vertices.data() + m_vertices.size() - vertexCount);
        // If the segment starts at vertex 100 and 140 were packed before this mesh, base is 40 and
        // the mesh's index 2 becomes 42.
        for (const uint32_t i : indices) m_indices.push_back(static_cast<uint16_t>(base + i));
        segment.indexCount += static_cast<int32_t>(indices.size());
        segmentTriangles += triangles;
    }
    // With no vertex array bound, binding the index buffer below cannot change the one left bound
    // by an earlier draw.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m_vertices.size() * sizeof(GlMeshCache::PackedVertex)),
                 m_vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_indices.size() * sizeof(uint16_t)),
                 m_indices.data(), GL_STATIC_DRAW);
    // Each segment's indices count from its first vertex, where its vertex array's attributes begin.
    for (size_t k = 0; k < m_segments.size(); ++k) {
        if (k == m_vaos.size()) {
            uint32_t vao = 0;
            glGenVertexArrays(1, &vao);
            m_vaos.push_back(vao);
            // No real offset equals this, so the check below sets up the attributes of a new
            // vertex array.
            m_vaoBase.push_back(SIZE_MAX);
        }
        const size_t byteOffset = m_segments[k].firstVertex * sizeof(GlMeshCache::PackedVertex);
        m_segments[k].vao = m_vaos[k];
        // The buffer names stay the same from build to build, so only a moved start makes a vertex
        // array stale.
        if (m_vaoBase[k] == byteOffset) continue;
        glBindVertexArray(m_vaos[k]);
        glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
        GlMeshCache::PointAttributes(byteOffset, true);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
        m_vaoBase[k] = byteOffset;
    }
    glBindVertexArray(0);
}

}  // namespace Platform
