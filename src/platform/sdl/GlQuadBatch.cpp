#include "platform/sdl/GlQuadBatch.h"

#include "platform/sdl/GlApi.h"

#include <cstddef>

namespace Platform {
namespace {

constexpr const char* kVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kFragmentBody = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uCoverage;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    // A single-channel glyph atlas: white, its coverage in the red channel.
    if (uCoverage > 0.5) texel = vec4(1.0, 1.0, 1.0, texel.r);
    fragColor = texel * vColor;
}
)";

}  // namespace

GlQuadBatch::~GlQuadBatch() {
    if (m_buffer != 0) glDeleteBuffers(1, &m_buffer);
    if (m_vao != 0) glDeleteVertexArrays(1, &m_vao);
}

bool GlQuadBatch::Initialize(bool gles) {
    if (!m_program.Build("quads", kVertexBody, kFragmentBody, gles)) return false;
    m_viewProjection = m_program.Uniform("uViewProjection");
    m_sampler = m_program.Uniform("uTexture");
    m_coverage = m_program.Uniform("uCoverage");
    glUseProgram(m_program.id());
    glUniform1i(m_sampler, 0);
    glUseProgram(0);
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_buffer);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
    return true;
}

void GlQuadBatch::Begin(const Matrix4x4& viewProjection) {
    Flush();
    glUseProgram(m_program.id());
    glUniformMatrix4fv(m_viewProjection, 1, GL_FALSE, viewProjection.m.data());
}

void GlQuadBatch::Add(Mode mode, uint32_t texture, const Vertex& vertex) {
    if (m_segments.empty() || m_segments.back().texture != texture || m_segments.back().mode != mode) {
        m_segments.push_back({texture, mode, static_cast<int32_t>(m_vertices.size()), 0});
    }
    ++m_segments.back().count;
    m_vertices.push_back(vertex);
}

void GlQuadBatch::AddQuad(uint32_t texture, const Vertex& a, const Vertex& b, const Vertex& c,
                          const Vertex& d, Mode mode) {
    for (const Vertex* v : {&a, &b, &c, &a, &c, &d}) Add(mode, texture, *v);
}

void GlQuadBatch::Flush() {
    if (m_vertices.empty()) return;
    glUseProgram(m_program.id());
    glBindVertexArray(m_vao);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    // Orphaning the old store lets the driver keep drawing from it while this one fills.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(Vertex)),
                 m_vertices.data(), GL_STREAM_DRAW);
    uint32_t bound = 0;
    for (size_t i = 0; i < m_segments.size(); ++i) {
        const Segment& segment = m_segments[i];
        if (i == 0 || segment.texture != bound) glBindTexture(GL_TEXTURE_2D, segment.texture);
        bound = segment.texture;
        // The program keeps the flag between passes: it is set only when a segment changes it.
        const bool coverage = segment.mode == Mode::Coverage;
        if (coverage != m_coverageSet) {
            glUniform1f(m_coverage, coverage ? 1.0f : 0.0f);
            m_coverageSet = coverage;
        }
        glDrawArrays(segment.mode == Mode::Lines ? GL_LINES : GL_TRIANGLES, segment.first, segment.count);
        ++m_drawCalls;
    }
    m_vertices.clear();
    m_segments.clear();
    glBindVertexArray(0);
}

}  // namespace Platform
