#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

class Mesh;

// GL copies of engine meshes: the mesh's own vertex and index buffers, and vertex arrays over them
// whose per-instance attributes (model matrix, normal matrix, colour) come from one instance buffer
// shared by every mesh, which the renderer fills once a camera. A mesh drawn in several runs a
// frame (one for each texture it is drawn with) has a vertex array for each, each pointing at its
// own run's place in that buffer: while the frame's runs keep their places, as in a steady frame,
// a draw only binds its vertex array. Re-uploads when the mesh's revision moves on; entries hold
// meshes weakly like GlTextureCache. Needs a current GL context for its whole life.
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

    // A vertex array of the mesh for one kind of run, and where its instance attributes point.
    struct View {
        const void* run = nullptr;  // what tells the runs apart: the texture they draw with,
        uint32_t part = 0;          // and whatever else the renderer tells them apart by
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
        uint64_t revision = 0;
    };

    GlMeshCache() = default;
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;
    ~GlMeshCache();

    void Initialize(uint32_t instanceBuffer) { m_instanceBuffer = instanceBuffer; }
    // The uploaded mesh, or nullptr for a mesh with no triangles. The pointer lasts until the next
    // Get or Purge.
    [[nodiscard]] Entry* Get(const std::shared_ptr<Mesh>& mesh);
    // The vertex array to draw `entry` with for the run (`run`, `part`) whose instances start
    // `instanceOffset` bytes into the instance buffer: made the first time, its instance attributes
    // moved when the run's place moved. Leaves it bound.
    void BindRun(Entry& entry, const void* run, uint32_t part, size_t instanceOffset);
    void Purge();

private:
    void Upload(const Mesh& mesh, Entry& entry);
    void PointInstances(size_t instanceOffset) const;
    static void Free(Entry& entry);

    std::vector<Entry> m_entries;
    std::vector<float> m_scratch;  // kept between uploads so re-uploads do not allocate
    uint32_t m_instanceBuffer = 0;
};

}  // namespace Platform
