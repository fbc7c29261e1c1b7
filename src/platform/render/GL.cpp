/*
 * Records immediate-mode drawing into one process-wide state as a list of batches per frame. Begin
 * copies the current ortho flag and material into the open batch, Vertex3 appends to it with the
 * current colour, and End moves it to the list that FrameBatches exposes. ClearFrame takes the
 * vertex buffers back for reuse and restores the defaults, so material, colour and ortho must be
 * set again each frame. Nothing here locks.
 */
#include "platform/render/GL.h"

#include "platform/core/Log.h"

#include <utility>

namespace Platform {
namespace {

struct GLState {
    std::vector<GL::Batch> batches;
    // Vertex buffers of past frames, reused so a steady frame does not allocate.
    std::vector<std::vector<GLVertex>> spare;
    std::vector<bool> orthoStack;
    GL::Batch open;
    bool inBatch = false;
    bool ortho = false;
    const Material* material = nullptr;
    Color color = Color::white();
    // Limits the stray vertex error to one; ClearFrame leaves it set, so a mistake repeated every
    // frame logs once until Reset.
    bool reportedStrayVertex = false;
};

GLState& State() {
    static GLState state;
    return state;
}

std::vector<GLVertex> TakeBuffer(GLState& s) {
    if (s.spare.empty()) return {};
    std::vector<GLVertex> buffer = std::move(s.spare.back());
    s.spare.pop_back();
    // Clearing drops the old vertices but keeps the capacity, which is the point of the reuse.
    buffer.clear();
    return buffer;
}

}  // namespace

// Saves the ortho flag alone; material and colour carry on unchanged through a push and pop.
void GL::PushMatrix() { State().orthoStack.push_back(State().ortho); }

void GL::PopMatrix() {
    GLState& s = State();
    if (s.orthoStack.empty()) {
        Log::Error("GL.PopMatrix without a PushMatrix");
        return;
    }
    s.ortho = s.orthoStack.back();
    s.orthoStack.pop_back();
}

void GL::LoadOrtho() { State().ortho = true; }

void GL::SetMaterial(const Material* material) { State().material = material; }

void GL::Begin(int32_t mode) {
    GLState& s = State();
    if (mode != LINES && mode != TRIANGLES && mode != QUADS) {
        Log::Error("GL.Begin with unknown mode " + std::to_string(mode));
        return;
    }
    if (s.inBatch) {
        Log::Error("GL.Begin inside an open batch; call End first");
        return;
    }
    s.inBatch = true;
    s.open.mode = mode;
    // Ortho and material are fixed here, so changing them before End affects only the next batch,
    // whereas colour is read at each vertex.
    s.open.ortho = s.ortho;
    s.open.material = s.material;
    s.open.vertices = TakeBuffer(s);
}

void GL::Color(Platform::Color color) { State().color = color; }

void GL::Vertex3(float x, float y, float z) {
    GLState& s = State();
    if (!s.inBatch) {
        if (!s.reportedStrayVertex) {
            Log::Error("GL.Vertex outside Begin/End is ignored");
            s.reportedStrayVertex = true;
        }
        return;
    }
    s.open.vertices.push_back({Vector3(x, y, z), s.color});
}

void GL::End() {
    GLState& s = State();
    if (!s.inBatch) {
        Log::Error("GL.End without a Begin");
        return;
    }
    s.inBatch = false;
    if (s.open.vertices.empty()) {
        s.spare.push_back(std::move(s.open.vertices));
        return;
    }
    s.batches.push_back(std::move(s.open));
    // Begin fills in every field again, but the reset keeps no stale material pointer between
    // batches.
    s.open = Batch{};
}

const std::vector<GL::Batch>& GL::FrameBatches() { return State().batches; }

void GL::ClearFrame() {
    GLState& s = State();
    // The buffers must be moved out before the clear destroys the batches: three batches this
    // frame give three spare buffers for the next.
    for (Batch& batch : s.batches) s.spare.push_back(std::move(batch.vertices));
    s.batches.clear();
    if (s.inBatch) s.spare.push_back(std::move(s.open.vertices));
    s.open = Batch{};
    s.inBatch = false;
    s.orthoStack.clear();
    s.ortho = false;
    s.material = nullptr;
    s.color = Color::white();
}

void GL::Reset() {
    ClearFrame();
    State().reportedStrayVertex = false;
}

}  // namespace Platform
