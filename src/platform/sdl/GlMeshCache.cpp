#include "platform/sdl/GlMeshCache.h"

#include "platform/render/Mesh.h"

#include "platform/sdl/GlApi.h"

#include <algorithm>
#include <functional>

namespace Platform {
namespace {

constexpr GLsizei kVertexFloats = 12;  // position 3, normal 3, uv 2, colour 4

const void* FloatOffset(size_t floats) { return reinterpret_cast<const void*>(floats * sizeof(float)); }

// Smooth normals for meshes that bring none, so lighting never divides by a zero vector.
void ComputeNormals(const Mesh& mesh, std::vector<Vector3>& normals) {
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    normals.assign(v.size(), Vector3::zero());
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3 n = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        for (size_t k = 0; k < 3; ++k) normals[t[i + k]] += n;
    }
    for (Vector3& n : normals) n = n.magnitude() > 1e-12f ? n.normalized() : Vector3{0.0f, 0.0f, -1.0f};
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
    if (it != m_entries.end() && it->key == key && it->mesh.lock() != mesh) {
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

void GlMeshCache::BindRun(Entry& entry, const void* run, uint32_t part, size_t instanceOffset) {
    auto it = std::find_if(entry.views.begin(), entry.views.end(),
                           [&](const View& v) { return v.run == run && v.part == part; });
    if (it != entry.views.end()) {
        glBindVertexArray(it->vao);
        if (it->instanceOffset != instanceOffset) {
            glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
            PointInstances(instanceOffset);
            it->instanceOffset = instanceOffset;
        }
        return;
    }
    View view;
    view.run = run;
    view.part = part;
    view.instanceOffset = instanceOffset;
    glGenVertexArrays(1, &view.vao);
    glBindVertexArray(view.vao);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    const GLsizei stride = kVertexFloats * static_cast<GLsizei>(sizeof(float));
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, FloatOffset(0));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, FloatOffset(3));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, FloatOffset(6));
    glEnableVertexAttribArray(kVertexColor);
    glVertexAttribPointer(kVertexColor, 4, GL_FLOAT, GL_FALSE, stride, FloatOffset(8));
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    for (uint32_t c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(kModel + c);
        glVertexAttribDivisor(kModel + c, 1);
    }
    for (uint32_t c = 0; c < 3; ++c) {
        glEnableVertexAttribArray(kNormalMatrix + c);
        glVertexAttribDivisor(kNormalMatrix + c, 1);
    }
    glEnableVertexAttribArray(kInstanceColor);
    glVertexAttribDivisor(kInstanceColor, 1);
    PointInstances(instanceOffset);
    // The element buffer binding is part of the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    entry.views.push_back(view);
}

void GlMeshCache::PointInstances(size_t instanceOffset) const {
    const GLsizei instanceStride = kInstanceFloats * static_cast<GLsizei>(sizeof(float));
    const auto at = [&](size_t floats) {
        return reinterpret_cast<const void*>(instanceOffset + floats * sizeof(float));
    };
    for (uint32_t c = 0; c < 4; ++c)
        glVertexAttribPointer(kModel + c, 4, GL_FLOAT, GL_FALSE, instanceStride, at(c * 4));
    for (uint32_t c = 0; c < 3; ++c)
        glVertexAttribPointer(kNormalMatrix + c, 3, GL_FLOAT, GL_FALSE, instanceStride, at(16 + c * 3));
    glVertexAttribPointer(kInstanceColor, 4, GL_FLOAT, GL_FALSE, instanceStride, at(25));
}

void GlMeshCache::Upload(const Mesh& mesh, Entry& entry) {
    if (entry.vertexBuffer == 0) {
        glGenBuffers(1, &entry.vertexBuffer);
        glGenBuffers(1, &entry.indexBuffer);
    }
    // The element buffer binding belongs to the bound vertex array: none is, while uploading.
    glBindVertexArray(0);

    const auto& positions = mesh.vertices();
    std::vector<Vector3> computedNormals;
    const std::vector<Vector3>* normals = &mesh.normals();
    if (normals->size() != positions.size()) {
        ComputeNormals(mesh, computedNormals);
        normals = &computedNormals;
    }
    const auto& uv = mesh.uv();
    const auto& colors = mesh.colors();
    m_scratch.resize(positions.size() * kVertexFloats);
    for (size_t i = 0; i < positions.size(); ++i) {
        float* v = &m_scratch[i * kVertexFloats];
        v[0] = positions[i].x;
        v[1] = positions[i].y;
        v[2] = positions[i].z;
        v[3] = (*normals)[i].x;
        v[4] = (*normals)[i].y;
        v[5] = (*normals)[i].z;
        v[6] = i < uv.size() ? uv[i].x : 0.0f;
        v[7] = i < uv.size() ? uv[i].y : 0.0f;
        const Color c = i < colors.size() ? colors[i] : Color::white();
        v[8] = c.r;
        v[9] = c.g;
        v[10] = c.b;
        v[11] = c.a;
    }
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_scratch.size() * sizeof(float)), m_scratch.data(),
                 GL_STATIC_DRAW);
    const auto& triangles = mesh.triangles();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(uint32_t)),
                 triangles.data(), GL_STATIC_DRAW);
    entry.indexCount = static_cast<int32_t>(triangles.size());
}

void GlMeshCache::Free(Entry& entry) {
    for (const View& view : entry.views) glDeleteVertexArrays(1, &view.vao);
    if (entry.vertexBuffer != 0) glDeleteBuffers(1, &entry.vertexBuffer);
    if (entry.indexBuffer != 0) glDeleteBuffers(1, &entry.indexBuffer);
    entry = Entry{};
}

void GlMeshCache::Purge() {
    std::erase_if(m_entries, [](Entry& e) {
        if (!e.mesh.expired()) return false;
        Free(e);
        return true;
    });
}

}  // namespace Platform
