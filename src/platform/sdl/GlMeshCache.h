#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

class Mesh;

// GL copies of engine meshes: one vertex array per mesh whose per-vertex attributes come from the
// mesh's own buffers and whose per-instance attributes (model matrix, normal matrix, colour) come
// from one instance buffer shared by every mesh. Re-uploads when the mesh's revision moves on;
// entries hold meshes weakly like GlTextureCache. Needs a current GL context for its whole life.
class GlMeshCache {
public:
    // Attribute locations shared with the mesh shader.
    static constexpr uint32_t kPosition = 0;
    static constexpr uint32_t kNormal = 1;
    static constexpr uint32_t kUv = 2;
    static constexpr uint32_t kVertexColor = 3;
    static constexpr uint32_t kModel = 4;         // four columns: 4 to 7
    static constexpr uint32_t kNormalMatrix = 8;  // three columns: 8 to 10
    static constexpr uint32_t kInstanceColor = 11;
    // Floats per instance: model (16), normal matrix (9), colour (4).
    static constexpr uint32_t kInstanceFloats = 29;

    struct Entry {
        const Mesh* key = nullptr;
        std::weak_ptr<Mesh> mesh;
        uint32_t vao = 0;
        uint32_t vertexBuffer = 0;
        uint32_t indexBuffer = 0;
        int32_t indexCount = 0;
        uint64_t revision = 0;
    };

    GlMeshCache() = default;
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;
    ~GlMeshCache();

    void Initialize(uint32_t instanceBuffer) { m_instanceBuffer = instanceBuffer; }
    // The uploaded mesh, or nullptr for a mesh with no triangles.
    [[nodiscard]] const Entry* Get(const std::shared_ptr<Mesh>& mesh);
    void Purge();

private:
    void Upload(const Mesh& mesh, Entry& entry);
    static void Free(Entry& entry);

    std::vector<Entry> m_entries;
    std::vector<float> m_scratch;  // kept between uploads so re-uploads do not allocate
    uint32_t m_instanceBuffer = 0;
};

}  // namespace Platform
