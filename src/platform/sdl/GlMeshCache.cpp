/*
 * Keeps a GL copy of each mesh drawn, in a vector sorted by mesh address. Get finds or adds the
 * entry and uploads when the revision differs; BindRun then binds a vertex array that joins the
 * entry's own buffers to the shared instance buffer. Initialize must have supplied that buffer's
 * name before BindRun is used. Pack and PointAttributes are two halves of one vertex layout, so a
 * change to either needs the same change in the other. Purge releases the copies of meshes that no
 * longer exist.
 */
#include "platform/sdl/GlMeshCache.h"

#include "platform/render/Mesh.h"

#include "platform/sdl/GlApi.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Platform {
namespace {

// glVertexAttribPointer takes its offset into the bound buffer as a pointer.
const void* ByteOffset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Smooth normals for meshes that bring none, so lighting never divides by a zero vector.
void ComputeNormals(const Mesh& mesh, std::vector<Vector3>& normals) {
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    normals.assign(v.size(), Vector3::zero());
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        // The cross product is as long as twice the triangle's area, so larger triangles weigh
        // more in the normals of their vertices.
        const Vector3 n = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        for (size_t k = 0; k < 3; ++k) normals[t[i + k]] += n;
    }
    // A vertex in no triangle, or one whose triangles cancel out, has a sum near zero and gets a
    // fixed direction instead.
    for (Vector3& n : normals) n = n.magnitude() > 1e-12f ? n.normalized() : Vector3{0.0f, 0.0f, -1.0f};
}

// Maps -1 to 1 onto -32767 to 32767, so 0.5 becomes 16384; clamping first keeps the result from
// overflowing 16 bits.
int16_t Fraction16(float value) {
    return static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

// Maps 0 to 1 onto 0 to 255, rounded to the nearest, so 0.5 becomes 128; values outside the range
// take the nearer end.
uint8_t Byte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

GlMeshCache::~GlMeshCache() {
    for (Entry& e : m_entries) Free(e);
}

GlMeshCache::Entry* GlMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (mesh == nullptr || mesh->triangles().empty()) return nullptr;
    const Mesh* key = mesh.get();
    // Entries stay sorted by address, so a draw finds its mesh by binary search.
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key, [](const Entry& e, const Mesh* k) {
        return std::less<const Mesh*>()(e.key, k);
    });
    // A mesh made at a dead one's address has another owner (told without a reference count).
    if (it != m_entries.end() && it->key == key &&
        (it->mesh.owner_before(mesh) || mesh.owner_before(it->mesh))) {
        // The entry keeps its GL buffers and vertex arrays for the new mesh. Its revision returns
        // to that of a fresh entry, so the check below treats both alike.
        it->revision = 0;
        it->mesh = mesh;
    }
    if (it == m_entries.end() || it->key != key) {
        Entry e;
        e.key = key;
        e.mesh = mesh;
        it = m_entries.insert(it, e);
    }
    if (it->revision != mesh->revision()) {
        Upload(*mesh, *it);
        it->revision = mesh->revision();
    }
    return &*it;
}

// Matches the address alone: unlike Get, it checks neither the owner nor the revision.
GlMeshCache::Entry* GlMeshCache::Find(const Mesh* mesh) {
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), mesh, [](const Entry& e, const Mesh* k) {
        return std::less<const Mesh*>()(e.key, k);
    });
    return it != m_entries.end() && it->key == mesh ? &*it : nullptr;
}

// The offsets follow PackedVertex: position at 0, texture coordinates at 12, normal at 20, colour
// at 28, slot at 32. Normal and colour are normalized, so the shader reads fractions, while a slot
// of 7 arrives as 7.0.
void GlMeshCache::PointAttributes(size_t byteOffset, bool withSlot) {
    constexpr auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, ByteOffset(byteOffset));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, ByteOffset(byteOffset + 12));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_SHORT, GL_TRUE, stride, ByteOffset(byteOffset + 20));
    glEnableVertexAttribArray(kVertexColor);
    glVertexAttribPointer(kVertexColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, ByteOffset(byteOffset + 28));
    if (withSlot) {
        glEnableVertexAttribArray(kSlot);
        glVertexAttribPointer(kSlot, 1, GL_UNSIGNED_SHORT, GL_FALSE, stride, ByteOffset(byteOffset + 32));
    }
}

void GlMeshCache::BindRun(Entry& entry, uint64_t run, size_t instanceOffset) {
    auto it =
        std::find_if(entry.views.begin(), entry.views.end(), [&](const View& v) { return v.run == run; });
    if (it != entry.views.end()) {
        glBindVertexArray(it->vao);
        if (it->instanceOffset != instanceOffset) {
            // glVertexAttribPointer records the buffer bound at the time of the call, so the
            // instance buffer has to be bound before the columns are moved.
            glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
            PointInstances(instanceOffset);
            it->instanceOffset = instanceOffset;
        }
        return;
    }
    View view;
    view.run = run;
    view.instanceOffset = instanceOffset;
    glGenVertexArrays(1, &view.vao);
    glBindVertexArray(view.vao);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    PointAttributes(0, false);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    for (uint32_t c = 0; c < 5; ++c) {
        glEnableVertexAttribArray(kInstance + c);
        // A divisor of 1 moves the column on once per instance rather than once per vertex.
        glVertexAttribDivisor(kInstance + c, 1);
    }
    PointInstances(instanceOffset);
    // The element buffer binding is part of the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    entry.views.push_back(view);
}

// One instance is 80 bytes, five columns of 16. For an offset of 160 the columns start at 160,
// 176, 192, 208 and 224. The caller has bound both the vertex array and the instance buffer.
void GlMeshCache::PointInstances(size_t instanceOffset) const {
    constexpr auto stride = static_cast<GLsizei>(kInstanceFloats * sizeof(float));
    for (uint32_t c = 0; c < 5; ++c) {
        glVertexAttribPointer(kInstance + c, 4, GL_FLOAT, GL_FALSE, stride,
                              ByteOffset(instanceOffset + c * 4 * sizeof(float)));
    }
}

void GlMeshCache::Upload(const Mesh& mesh, Entry& entry) {
    // The names are made once and refilled on later uploads, so vertex arrays that already point
    // at them stay valid.
    if (entry.vertexBuffer == 0) {
        glGenBuffers(1, &entry.vertexBuffer);
        glGenBuffers(1, &entry.indexBuffer);
    }
    // The element buffer binding belongs to the bound vertex array: none is, while uploading.
    glBindVertexArray(0);

    m_scratch.resize(mesh.vertices().size());
    Pack(mesh, 0, m_normals, m_scratch.data());
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_scratch.size() * sizeof(PackedVertex)),
                 m_scratch.data(), GL_STATIC_DRAW);
    const auto& triangles = mesh.triangles();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(uint32_t)),
                 triangles.data(), GL_STATIC_DRAW);
    entry.indexCount = static_cast<int32_t>(triangles.size());
    entry.vertexCount = static_cast<int32_t>(m_scratch.size());
    // Counting starts at 1, which leaves 0 for an entry that was never uploaded.
    entry.upload = ++m_uploads;
}

void GlMeshCache::Pack(const Mesh& mesh, uint16_t slot, std::vector<Vector3>& computedNormals,
                       PackedVertex* out) {
    const auto& positions = mesh.vertices();
    const std::vector<Vector3>* normals = &mesh.normals();
    // Normals are used only when there is one for each vertex; otherwise the whole set is
    // computed.
    if (normals->size() != positions.size()) {
        ComputeNormals(mesh, computedNormals);
        normals = &computedNormals;
    }
    const auto& uv = mesh.uv();
    const auto& colors = mesh.colors();
    for (size_t i = 0; i < positions.size(); ++i) {
        PackedVertex& v = out[i];
        v.x = positions[i].x;
        v.y = positions[i].y;
        v.z = positions[i].z;
        // Vertices past the end of a shorter list get coordinate 0 here and white below, so
        // neither list has to match the positions in length.
        v.u = i < uv.size() ? uv[i].x : 0.0f;
        v.v = i < uv.size() ? uv[i].y : 0.0f;
        // Unit length already, or made so: the fractions keep the direction to 1 / 32767.
        Vector3 n = (*normals)[i];
        const float length = n.magnitude();
        // Clamping alone would bend a long normal: (3, 1, 0) would become (1, 1, 0) instead of
        // about (0.95, 0.32, 0).
        if (length > 1.0f) n = n / length;
        v.nx = Fraction16(n.x);
        v.ny = Fraction16(n.y);
        v.nz = Fraction16(n.z);
        v.nw = 0;
        const Color c = i < colors.size() ? colors[i] : Color::white();
        v.r = Byte(c.r);
        v.g = Byte(c.g);
        v.b = Byte(c.b);
        v.a = Byte(c.a);
        v.slot = slot;
        v.unused = 0;
    }
}

void GlMeshCache::Free(Entry& entry) {
    for (const View& view : entry.views) glDeleteVertexArrays(1, &view.vao);
    entry.views.clear();
    if (entry.vertexBuffer != 0) glDeleteBuffers(1, &entry.vertexBuffer);
    if (entry.indexBuffer != 0) glDeleteBuffers(1, &entry.indexBuffer);
    entry.vertexBuffer = entry.indexBuffer = 0;
}

void GlMeshCache::Purge() {
    // Erasing keeps the remaining entries in order, which the binary searches depend on. An Entry
    // does not delete its GL objects itself, so they are freed before it goes.
    std::erase_if(m_entries, [](Entry& e) {
        if (!e.mesh.expired()) return false;
        Free(e);
        return true;
    });
}

}  // namespace Platform
