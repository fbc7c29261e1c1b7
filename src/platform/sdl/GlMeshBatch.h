#pragma once

#include "platform/sdl/GlMeshCache.h"

#include <cstdint>
#include <vector>

namespace Platform {

// Small meshes drawn together: the pieces of one camera's batch (each a mesh that will be drawn
// once, in order) are copied one after another into one vertex and one index buffer, every vertex
// marked with its piece's number, and drawn in a few glDrawElements calls. The vertices stay in
// their mesh's own space: the mesh shader places each by its piece's entry in the item texture, so
// the buffers only change when the pieces do (another mesh, order or texture array), not when they
// move, and a steady frame sends nothing here. 16-bit indices: a draw is cut at 65,535 vertices,
// at each change of texture array and at `trianglesPerDraw`, each with a vertex array that starts
// at its first vertex. Needs a current GL context for its whole life.
class GlMeshBatch {
public:
    // Most pieces a batch may hold: a vertex names its piece in 16 bits.
    static constexpr size_t kMostPieces = 65'535;

    // Consecutive pieces drawn in one call, all of one texture array.
    struct Segment {
        int32_t array = -1;
        size_t indexByteOffset = 0;
        int32_t indexCount = 0;
        size_t firstVertex = 0;
        uint32_t vao = 0;
    };

    GlMeshBatch() = default;
    GlMeshBatch(const GlMeshBatch&) = delete;
    GlMeshBatch& operator=(const GlMeshBatch&) = delete;
    ~GlMeshBatch();

    // Starts listing this frame's pieces.
    void Begin() { m_pieces.clear(); }
    // The next piece: the mesh's GL copy (which must last until End) and its texture array.
    void Add(const GlMeshCache::Entry& mesh, int32_t array) {
        m_pieces.push_back({&mesh, mesh.key, mesh.upload, array});
    }
    // Builds and sends the buffers again if the pieces differ from the ones they hold.
    void End(uint64_t trianglesPerDraw);
    [[nodiscard]] size_t pieces() const { return m_pieces.size(); }
    [[nodiscard]] const std::vector<Segment>& segments() const { return m_segments; }
    // Bytes the buffers hold.
    [[nodiscard]] size_t bytes() const {
        return m_vertices.size() * sizeof(GlMeshCache::PackedVertex) + m_indices.size() * sizeof(uint16_t);
    }
    // The vertices the buffers hold.
    [[nodiscard]] size_t vertices() const { return m_vertices.size(); }
    // Times the buffers were built and sent.
    [[nodiscard]] uint64_t builds() const { return m_builds; }

private:
    struct Piece {
        const GlMeshCache::Entry* mesh = nullptr;  // read by this frame's End only, never compared
        const Mesh* key = nullptr;
        uint64_t upload = 0;
        int32_t array = -1;
        bool operator==(const Piece& o) const {
            return key == o.key && upload == o.upload && array == o.array;
        }
    };

    void Build(uint64_t trianglesPerDraw);

    std::vector<Piece> m_pieces;
    std::vector<Piece> m_built;  // what the buffers hold
    uint64_t m_builtTrianglesPerDraw = 0;
    std::vector<Segment> m_segments;
    std::vector<size_t> m_vaoBase;  // where each vertex array's attributes point, in bytes
    std::vector<uint32_t> m_vaos;
    std::vector<GlMeshCache::PackedVertex> m_vertices;
    std::vector<uint16_t> m_indices;
    std::vector<Vector3> m_normals;
    uint32_t m_vertexBuffer = 0;
    uint32_t m_indexBuffer = 0;
    uint64_t m_builds = 0;
};

}  // namespace Platform
