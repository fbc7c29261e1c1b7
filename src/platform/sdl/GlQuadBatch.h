#pragma once

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/sdl/GlShaderProgram.h"

#include <cstdint>
#include <vector>

namespace Platform {

// A stream of textured, coloured triangles or lines: sprites, UI elements, text and immediate-mode
// lines. A draw reads two units, a colour texture on unit 0 and a single-channel coverage texture (a
// font page) on unit 1, and each vertex says which of them it takes; so images and text go out in
// one draw for as long as the images keep to one colour texture (an atlas page) and the text to one
// font page. What gathers until Flush (or End) is sent in one upload and drawn in order, one draw for
// each change of either texture or of the primitive. Needs a current GL context for its whole life.
class GlQuadBatch {
public:
    // Triangles over a colour texture; Lines likewise; Coverage: triangles over a single-channel
    // (R8) texture, drawn white with the red channel as alpha, as the font atlases are.
    enum class Mode : int32_t { Triangles = 0, Lines = 1, Coverage = 2 };

    struct Vertex {
        float x, y, z;
        float u, v;
        float r, g, b, a;
        float coverage = 0.0f;  // 1: from the coverage unit; Add sets it from the mode
    };

    GlQuadBatch() = default;
    GlQuadBatch(const GlQuadBatch&) = delete;
    GlQuadBatch& operator=(const GlQuadBatch&) = delete;
    ~GlQuadBatch();

    // `fallback` is bound to unit 0 for a flush that has only text, so no sampler reads an empty unit.
    bool Initialize(bool gles, uint32_t fallback);
    // Starts a pass that maps vertex positions through `viewProjection`.
    void Begin(const Matrix4x4& viewProjection);
    // `texture` is the colour texture, or for Coverage the coverage one.
    void Add(Mode mode, uint32_t texture, const Vertex& vertex);
    // One quad from four corners given counter-clockwise or clockwise (two triangles 0-1-2, 0-2-3).
    void AddQuad(uint32_t texture, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d,
                 Mode mode = Mode::Triangles);
    // Sends what has gathered; the pass may go on with the same matrix.
    void Flush();
    void End() { Flush(); }

    // The colour texture the gathering draw uses, 0 when it has none yet: what an untextured quad
    // may take its white from, so that it does not break the draw.
    [[nodiscard]] uint32_t colourTexture() const { return m_segments.empty() ? 0 : m_segments.back().colour; }
    [[nodiscard]] int32_t drawCalls() const { return m_drawCalls; }
    void ResetDrawCalls() { m_drawCalls = 0; }

private:
    // Consecutive vertices drawn with one colour texture, one coverage texture and one primitive;
    // 0 for a unit none of them reads.
    struct Segment {
        uint32_t colour = 0;
        uint32_t coverage = 0;
        bool lines = false;
        int32_t first = 0;
        int32_t count = 0;
    };

    std::vector<Vertex> m_vertices;  // reused from frame to frame
    std::vector<Segment> m_segments;
    // Colour only, and colour with coverage: a flush with no coverage vertex takes the first,
    // which has a single lookup and no branch.
    GlShaderProgram m_programs[2];
    int32_t m_viewProjection[2] = {-1, -1};
    Matrix4x4 m_matrix;
    bool m_matrixSet[2] = {false, false};  // in the current pass
    uint32_t m_fallback = 0;
    uint32_t m_vao = 0;
    uint32_t m_buffer = 0;
    int32_t m_drawCalls = 0;
};

}  // namespace Platform
