#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace Platform {

class Material;

// One vertex of an immediate-mode batch.
struct GLVertex {
    Vector3 pos;
    Color color;
};

// Immediate-mode drawing after a camera has rendered (from OnPostRender). Nothing is drawn here:
// every Begin/End pair becomes a batch of the current frame that the renderer draws over the
// scene, so it works headless too. Vertices are world positions, or 0 to 1 on both axes of the
// screen (origin bottom-left) after LoadOrtho.
class GL {
public:
    GL() = delete;

    // Primitive modes, with OpenGL's numbers.
    static constexpr int32_t LINES = 1;
    static constexpr int32_t TRIANGLES = 4;
    static constexpr int32_t QUADS = 7;

    struct Batch {
        int32_t mode = QUADS;
        std::vector<GLVertex> vertices;
        // Whether LoadOrtho was in effect: vertices are then 0 to 1 screen coordinates.
        bool ortho = false;
        // The material of the last SetPass before Begin, or nullptr; borrowed for this frame.
        const Material* material = nullptr;
    };

    // Saves the ortho state; PopMatrix restores it. Unbalanced pops log an error and do nothing.
    static void PushMatrix();
    static void PopMatrix();
    // Both axes from 0 to 1 until the matching PopMatrix.
    static void LoadOrtho();
    // An unknown mode, or a Begin inside an open batch, logs an error and is ignored.
    static void Begin(int32_t mode);
    static void Color(Platform::Color color);
    static void Vertex3(float x, float y, float z);
    static void Vertex(Vector3 v) { Vertex3(v.x, v.y, v.z); }
    // Closes the batch and adds it to the frame; an empty batch adds nothing.
    static void End();

    // The batches of the current frame, in the order they ended.
    [[nodiscard]] static const std::vector<Batch>& FrameBatches();
    // Starts a new frame: drops the batches (keeping their memory) and any open state. The
    // engine calls it before each frame's render.
    static void ClearFrame();
    // Everything back to the start of a boot, errors reported once included.
    static void Reset();

    // Material::SetPass selects the material for the batches that follow.
    static void SetMaterial(const Material* material);
};

}  // namespace Platform
