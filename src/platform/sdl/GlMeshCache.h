#pragma once

#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

class Mesh;

// GL copies of engine meshes: each mesh's vertices in the compact layout below and its indices. An
// instanced draw of a mesh takes its instances' placement, colour and texture layer as per-instance
// attributes from one instance buffer shared by every mesh, which the renderer fills once a camera;
// a mesh drawn in several runs (several cameras, or blended runs apart) has a vertex array for each,
// each pointing at its own run's place in that buffer: while the runs keep their places, as in a
// steady frame, a draw only binds its vertex array. Re-uploads when the mesh's revision moves on;
// entries hold meshes weakly like GlTextureCache. Needs a current GL context for its whole life.
class GlMeshCache {
public:
    // Attribute locations shared with the mesh shader.
    static constexpr uint32_t kPosition = 0;
    static constexpr uint32_t kNormal = 1;
    static constexpr uint32_t kUv = 2;
    static constexpr uint32_t kVertexColor = 3;
    // The vertex's item within a batch (GlMeshBatch); off in a mesh's own vertex arrays.
    static constexpr uint32_t kSlot = 4;
    // Per instance, five columns: three rows of the model matrix, the colour, and the texture layer
    // with the lighting and white flags. Off in a batch's vertex arrays.
    static constexpr uint32_t kInstance = 5;
    static constexpr uint32_t kInstanceFloats = 20;

    // 36 bytes: the normal as signed 16-bit fractions (the fourth unused), the colour as bytes.
    struct PackedVertex {
        float x, y, z;
        float u, v;
        int16_t nx, ny, nz, nw;
        uint8_t r, g, b, a;
        uint16_t slot;
        uint16_t unused;
    };
    static_assert(sizeof(PackedVertex) == 36);

    // A vertex array of the mesh for one of its runs, and where its instance attributes point.
    struct View {
        uint64_t run = 0;  // which of the mesh's runs, as the renderer numbers them
        uint32_t vao = 0;
        size_t instanceOffset = 0;  // bytes into the instance buffer
    };
    struct Entry {
        const Mesh* key = nullptr;
        std::weak_ptr<Mesh> mesh;
        std::vector<View> views;
        uint32_t vertexBuffer = 0;
        uint32_t indexBuffer = 0;
        int32_t indexCount = 0;
        int32_t vertexCount = 0;
        uint64_t revision = 0;
        // Which upload of the cache this copy is, unique among all entries, so what was made from
        // it (a batch) can tell when it is stale, even after the mesh's address is reused.
        uint64_t upload = 0;
    };

    GlMeshCache() = default;
    void Initialize(uint32_t instanceBuffer) { m_instanceBuffer = instanceBuffer; }
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;
    ~GlMeshCache();

    // The uploaded mesh, or nullptr for a mesh with no triangles. The pointer lasts until the next
    // Get or Purge.
    [[nodiscard]] Entry* Get(const std::shared_ptr<Mesh>& mesh);
    // The entry of a mesh Get has uploaded, or nullptr; no upload. Lasts like Get's.
    [[nodiscard]] Entry* Find(const Mesh* mesh);
    // The vertex array to draw `entry` with for its run `run`, whose instances start `instanceOffset`
    // bytes into the instance buffer: made the first time, its instance attributes moved when the
    // run's place moved. Leaves it bound.
    void BindRun(Entry& entry, uint64_t run, size_t instanceOffset);
    void Purge();

    // Writes the mesh's vertices in the packed layout, `slot` in each; `out` has room for them all.
    // `normals` is scratch for a mesh that brings none.
    static void Pack(const Mesh& mesh, uint16_t slot, std::vector<Vector3>& normals, PackedVertex* out);

    // Points the vertex attributes of the bound vertex array at packed vertices `byteOffset` bytes
    // into the bound GL_ARRAY_BUFFER, the slot among them when `withSlot`.
    static void PointAttributes(size_t byteOffset, bool withSlot);

private:
    void Upload(const Mesh& mesh, Entry& entry);
    void PointInstances(size_t instanceOffset) const;
    static void Free(Entry& entry);

    std::vector<Entry> m_entries;         // sorted by address
    std::vector<PackedVertex> m_scratch;  // kept between uploads so uploads do not allocate
    std::vector<Vector3> m_normals;
    uint64_t m_uploads = 0;
    uint32_t m_instanceBuffer = 0;
};

}  // namespace Platform
