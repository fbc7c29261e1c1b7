#pragma once

#include "platform/core/Handle.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/GlGuiRenderer.h"
#include "platform/sdl/GlMeshCache.h"
#include "platform/sdl/GlQuadBatch.h"
#include "platform/sdl/GlShaderProgram.h"
#include "platform/sdl/GlTextureCache.h"
#include "platform/sdl/GlWorkPacer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

class Camera;
class Canvas;
class Component;
class Graphic;
class Engine;
class Image;
class TextLabel;
class MeshRenderer;
class SpriteRenderer;
class Mesh;
class Texture;

// Draws one frame of the engine's scene with OpenGL 3.3 core (or ES 3.0): every camera by depth
// (opaque meshes instanced by mesh and texture, then sprites and blended meshes back to front, then
// the post-render step), then the UI canvases in their order, then the immediate-mode GUI step.
// Needs a current GL context for its whole life.
class GlRenderer {
public:
    explicit GlRenderer(bool gles) : m_gles(gles) {}
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer();

    // Compiles the programs and makes the shared buffers; false (logged) when the GL is unusable.
    bool Initialize();
    // Draws into the default framebuffer, `width` x `height` pixels.
    void RenderFrame(Engine& engine, int32_t width, int32_t height);
    // Makes ready what the active scene (and the pinned objects) may draw, shown or not: the GL
    // copies of every renderer's mesh and texture, every image's and the scene's preloaded
    // textures, the glyphs of every label and of the digits at its size. Each kind of draw the
    // scene makes (pass, blending, texture format and sampling) is then issued once with nothing
    // in view, so that a driver that builds program variants on first use (a software GL, many
    // phone GPUs) builds them now. Called while a scene loads. Changes no pixel.
    void WarmScene(Engine& engine);
    // The same for a scene that came without a load's notice (the boot's first one, once its first
    // frame is out); nothing when the active scene was made ready already.
    void WarmSceneIfNew(Engine& engine);
    // Draw calls the last frame issued, all passes together.
    [[nodiscard]] int32_t drawCalls() const { return m_drawCalls + m_quads.drawCalls() + m_gui.drawCalls(); }
    // Mesh renderers the last frame's cameras left out as outside their view, once per camera.
    [[nodiscard]] int32_t culledRenderers() const { return m_culled; }
    // CPU seconds of the last frame that went into our own work: collecting, culling and
    // sorting the renderers and filling the instance data. GL calls are left out, since on a
    // software GL they carry the rasterizer's cost, which a phone's GPU takes.
    [[nodiscard]] double cpuSeconds() const { return m_cpuSeconds; }
    // What keeps a software GL's backlog bounded; off on a GPU.
    [[nodiscard]] const GlWorkPacer& pacer() const { return m_pacer; }

private:
    // One mesh renderer seen by the current camera, with what decides whether it may share an
    // instanced draw with its neighbours.
    struct MeshItem {
        MeshRenderer* renderer = nullptr;
        Matrix4x4 model;  // computed once for culling and reused for the instance data
        const void* mesh = nullptr;
        const void* texture = nullptr;
        bool lit = true;
        float depth = 0.0f;  // camera space, for back-to-front order
        uint32_t order = 0;  // place in collection, the tie-break that keeps the sort stable
    };
    // One instanced draw: instances of one mesh, texture and lighting, their data `byteOffset` bytes
    // into the instance buffer.
    struct MeshRun {
        const MeshItem* items = nullptr;
        size_t count = 0;
        size_t byteOffset = 0;
        uint32_t part = 0;  // which part of a run split into several draws
        bool blended = false;
    };
    struct SpriteItem {
        SpriteRenderer* renderer = nullptr;
        int32_t sortingOrder = 0;
        float depth = 0.0f;
        uint32_t order = 0;
    };
    // Where a registered renderer may draw, kept between frames while nothing moves or changes:
    // culling then walks this one array instead of thousands of scattered components.
    struct CullEntry {
        Handle<Renderer> renderer;
        Vector3 centre;  // of its world box
        Vector3 reach;   // half the world box's size; negative for a renderer that is never culled
    };

    void RenderCamera(Engine& engine, Camera& camera, int32_t width, int32_t height);
    void CollectRenderers(Engine& engine, const Camera& camera, const Matrix4x4& view,
                          const Matrix4x4& viewProjection);
    // What a scene built and keeps hidden or out of view gets its GL copies ahead of the frame that
    // first shows it: the registered renderers are listed again whenever renderers register or looks
    // change, and a frame that uploaded nothing of its own then uploads a few of their textures
    // (and their meshes) after its draws, so neither a scene's first frame nor any later one grows.
    void RefreshWarmList(Engine& engine);
    void WarmSome();
    // The draws a frame makes, each with its own GL state, for the variants WarmScene asks for.
    enum class WarmPass : uint32_t { OpaqueMesh = 0, BlendedMesh, WorldQuads, CanvasQuads, CanvasCoverage };
    // Issues one draw of the pass with the texture (nullptr: the white one) and nothing in view,
    // unless a texture of the same format and sampling went through the pass before. `mesh` is any
    // mesh for the mesh passes.
    void PrimeDraw(WarmPass pass, const std::shared_ptr<Texture>& texture, const std::shared_ptr<Mesh>& mesh);
    void WarmLabel(const TextLabel& label);
    // Rebuilds the cull entries when a renderer was registered or anything moved or changed.
    void RefreshCullEntries(Engine& engine);
    // The full checks and the item for a renderer the camera may see.
    void CollectRenderer(Renderer& renderer, const Camera& camera, const Matrix4x4& view);
    // Gathers the sorted items into instanced draws and writes their instance data one after another.
    void PlanMeshRuns(const std::vector<MeshItem>& items, bool blended);
    // Sends the camera's instance data in one upload.
    void UploadInstances();
    // The planned draws of one kind (opaque or blended), each from its place in the instance buffer.
    void DrawMeshRuns(bool blended);
    static void FillInstanceData(const MeshItem* first, size_t count, float* data);
    void DrawSprite(const SpriteRenderer& renderer);
    void RenderCanvases(int32_t width, int32_t height);
    void DrawImage(const Image& image);
    void DrawText(const TextLabel& label);
    // Lays down the glyphs of every label on the canvases (a scene's first frame).
    void WarmText();
    void DrawLineBatches(const Matrix4x4& viewProjection);

    bool m_gles;
    GlShaderProgram m_meshProgram;
    int32_t m_meshViewProjection = -1;
    int32_t m_meshLit = -1;
    int32_t m_meshOpaque = -1;
    int32_t m_meshLight = -1;
    GlTextureCache m_textures;
    GlMeshCache m_meshes;
    GlQuadBatch m_quads;
    GlGuiRenderer m_gui;
    GlWorkPacer m_pacer;
    uint32_t m_instanceBuffer = 0;

    // Reused every frame so the steady state does not allocate.
    std::vector<MeshItem> m_opaque;
    std::vector<MeshItem> m_blended;
    std::vector<SpriteItem> m_sprites;
    std::vector<CullEntry> m_cullEntries;
    // The engine revisions the entries were built at: appearance, placement, registration.
    uint64_t m_cullKey[3] = {0, 0, 0};
    const Engine* m_cullEngine = nullptr;
    // The revisions the warm list was made at: appearance, registration.
    uint64_t m_warmKey[2] = {0, 0};
    const Engine* m_warmEngine = nullptr;
    std::vector<Handle<Renderer>> m_warmList;
    size_t m_warmCursor = 0;
    size_t m_texturesAtFrameStart = 0;
    std::vector<MeshRun> m_runs;
    std::vector<float> m_instanceData;
    std::vector<Vector2> m_fill;
    std::vector<Component*> m_registered;
    std::vector<Camera*> m_cameras;
    std::vector<Canvas*> m_canvases;
    std::vector<Graphic*> m_graphics;

    int32_t m_drawCalls = 0;
    int32_t m_culled = 0;
    double m_cpuSeconds = 0.0;
    uint64_t m_frames = 0;
    uint64_t m_textScene = 0;  // the scene load whose labels were warmed
    uint64_t m_warmedScene = 0;  // the scene load WarmScene last made ready
    std::vector<uint32_t> m_primed;  // WarmPass and texture kind of every draw primed so far
};

}  // namespace Platform
