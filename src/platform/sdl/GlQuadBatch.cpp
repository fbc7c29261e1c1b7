#include "platform/sdl/GlQuadBatch.h"

#include "platform/sdl/GlApi.h"

#include <cstddef>

namespace Platform {
namespace {

constexpr const char* kVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aCoverage;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
flat out float vCoverage;
void main() {
    vUv = aUv;
    vColor = aColor;
    vCoverage = aCoverage;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Draws with no coverage vertex (the world's sprites, UI without text) use this one: a single
// lookup and no branch.
constexpr const char* kColourFragmentBody = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// One lookup a fragment, from the unit its vertex's flag names. The flag is flat, the same over a
// primitive, so the four fragments of a 2 x 2 block (which all come from one primitive) take the
// same branch and the lookup's derivatives, and so its mipmap level, are as outside a branch.
constexpr const char* kMixedFragmentBody = R"(
in vec2 vUv;
in vec4 vColor;
flat in float vCoverage;
uniform sampler2D uTexture;
uniform sampler2D uCoverage;
out vec4 fragColor;
void main() {
    vec4 texel;
    if (vCoverage > 0.5) {
        // A single-channel glyph atlas: white, its coverage in the red channel.
        texel = vec4(1.0, 1.0, 1.0, texture(uCoverage, vUv).r);
    } else {
        texel = texture(uTexture, vUv);
    }
    fragColor = texel * vColor;
}
)";

}  // namespace

GlQuadBatch::~GlQuadBatch() {
    if (m_buffer != 0) glDeleteBuffers(1, &m_buffer);
    if (m_vao != 0) glDeleteVertexArrays(1, &m_vao);
}

bool GlQuadBatch::Initialize(bool gles, uint32_t fallback) {
    if (!m_programs[0].Build("quads", kVertexBody, kColourFragmentBody, gles)) return false;
    if (!m_programs[1].Build("quads with text", kVertexBody, kMixedFragmentBody, gles)) return false;
    m_fallback = fallback;
    for (size_t i = 0; i < 2; ++i) {
        m_viewProjection[i] = m_programs[i].Uniform("uViewProjection");
        glUseProgram(m_programs[i].id());
        glUniform1i(m_programs[i].Uniform("uTexture"), 0);
        if (i == 1) glUniform1i(m_programs[i].Uniform("uCoverage"), 1);
    }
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
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, coverage)));
    glBindVertexArray(0);
    return true;
}

void GlQuadBatch::Begin(const Matrix4x4& viewProjection) {
    Flush();
    m_matrix = viewProjection;
    m_matrixSet[0] = false;
    m_matrixSet[1] = false;
}

void GlQuadBatch::Add(Mode mode, uint32_t texture, const Vertex& vertex) {
    const bool coverage = mode == Mode::Coverage;
    const bool lines = mode == Mode::Lines;
    Segment* segment = m_segments.empty() ? nullptr : &m_segments.back();
    if (segment != nullptr) {
        const uint32_t held = coverage ? segment->coverage : segment->colour;
        if (segment->lines != lines || (held != 0 && held != texture)) segment = nullptr;
    }
    if (segment == nullptr) {
        m_segments.push_back({0, 0, lines, static_cast<int32_t>(m_vertices.size()), 0});
        segment = &m_segments.back();
    }
    (coverage ? segment->coverage : segment->colour) = texture;
    ++segment->count;
    m_vertices.push_back(vertex);
    m_vertices.back().coverage = coverage ? 1.0f : 0.0f;
}

void GlQuadBatch::AddQuad(uint32_t texture, const Vertex& a, const Vertex& b, const Vertex& c,
                          const Vertex& d, Mode mode) {
    for (const Vertex* v : {&a, &b, &c, &a, &c, &d}) Add(mode, texture, *v);
}

void GlQuadBatch::Flush() {
    if (m_vertices.empty()) return;
    // Unit 0 is the active one outside a flush (the renderer's other passes expect it, and the GUI
    // backend puts back what it found), and unit 1 is ours alone.
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    // Orphaning the old store lets the driver keep drawing from it while this one fills.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(Vertex)),
                 m_vertices.data(), GL_STREAM_DRAW);
    // Nothing is known of what the units hold from before (a texture may have been deleted and its
    // name given again), so each flush binds what its first draw needs. A segment that reads only
    // one unit leaves the other as the draw before it had it. A flush with no coverage vertex draws
    // with the colour-only program, which has no sampler on unit 1, and leaves that unit alone.
    uint32_t colour = 0;
    uint32_t coverage = 0;
    for (const Segment& segment : m_segments) {
        if (colour == 0) colour = segment.colour;
        if (coverage == 0) coverage = segment.coverage;
        if (colour != 0 && coverage != 0) break;
    }
    if (colour == 0) colour = m_fallback;
    // Another pass may have used another program since, so it is made current each flush; the
    // matrix goes to each program once a pass.
    const size_t program = coverage != 0 ? 1 : 0;
    glUseProgram(m_programs[program].id());
    if (!m_matrixSet[program]) {
        glUniformMatrix4fv(m_viewProjection[program], 1, GL_FALSE, m_matrix.m.data());
        m_matrixSet[program] = true;
    }
    if (coverage != 0) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, coverage);
        glActiveTexture(GL_TEXTURE0);
    }
    glBindTexture(GL_TEXTURE_2D, colour);
    for (const Segment& segment : m_segments) {
        if (segment.coverage != 0 && segment.coverage != coverage) {
            coverage = segment.coverage;
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, coverage);
            glActiveTexture(GL_TEXTURE0);
        }
        if (segment.colour != 0 && segment.colour != colour) {
            colour = segment.colour;
            glBindTexture(GL_TEXTURE_2D, colour);
        }
        glDrawArrays(segment.lines ? GL_LINES : GL_TRIANGLES, segment.first, segment.count);
        ++m_drawCalls;
    }
    m_vertices.clear();
    m_segments.clear();
    glBindVertexArray(0);
}

}  // namespace Platform
