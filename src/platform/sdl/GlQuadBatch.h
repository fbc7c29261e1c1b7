#pragma once

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/sdl/GlShaderProgram.h"

#include <cstdint>
#include <vector>

namespace Platform {

// A stream of textured, coloured triangles or lines drawn with one simple program: sprites, UI
// elements, text and immediate-mode lines. Consecutive primitives that share a texture and a mode
// go out in one draw call. What gathers until Flush (or End) is sent in one upload, and then drawn
// in order, one draw for each change of texture or mode. Needs a current GL context for its whole
// life.
class GlQuadBatch {
public:
    // Coverage: triangles over a single-channel (R8) texture, drawn white with the red channel as
    // alpha, as the font atlases are.
    enum class Mode : int32_t { Triangles = 0, Lines = 1, Coverage = 2 };

    struct Vertex {
        float x, y, z;
        float u, v;
        float r, g, b, a;
    };

    GlQuadBatch() = default;
    GlQuadBatch(const GlQuadBatch&) = delete;
    GlQuadBatch& operator=(const GlQuadBatch&) = delete;
    ~GlQuadBatch();

    bool Initialize(bool gles);
    // Starts a pass that maps vertex positions through `viewProjection`.
    void Begin(const Matrix4x4& viewProjection);
    void Add(Mode mode, uint32_t texture, const Vertex& vertex);
    // One quad from four corners given counter-clockwise or clockwise (two triangles 0-1-2, 0-2-3).
    void AddQuad(uint32_t texture, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d,
                 Mode mode = Mode::Triangles);
    // Sends what has gathered; the pass may go on with the same matrix.
    void Flush();
    void End() { Flush(); }

    [[nodiscard]] int32_t drawCalls() const { return m_drawCalls; }
    void ResetDrawCalls() { m_drawCalls = 0; }

private:
    // Consecutive vertices drawn with one texture and mode.
    struct Segment {
        uint32_t texture = 0;
        Mode mode = Mode::Triangles;
        int32_t first = 0;
        int32_t count = 0;
    };

    std::vector<Vertex> m_vertices;  // reused from frame to frame
    std::vector<Segment> m_segments;
    GlShaderProgram m_program;
    int32_t m_viewProjection = -1;
    int32_t m_sampler = -1;
    int32_t m_coverage = -1;
    bool m_coverageSet = false;  // the program's uCoverage, which starts at 0
    uint32_t m_vao = 0;
    uint32_t m_buffer = 0;
    int32_t m_drawCalls = 0;
};

}  // namespace Platform
