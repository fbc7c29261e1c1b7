#pragma once

#include "platform/core/Handle.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/GlGuiRenderer.h"
#include "platform/sdl/GlMeshBatch.h"
#include "platform/sdl/GlMeshCache.h"
#include "platform/sdl/GlQuadBatch.h"
#include "platform/sdl/GlShaderProgram.h"
#include "platform/sdl/GlTextureArrays.h"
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
// (opaque meshes, then sprites and blended meshes back to front, then the post-render step), then
// the UI canvases in their order, then the immediate-mode GUI step. Needs a current GL context for
// its whole life.
//
// Meshes: their textures are layers of texture arrays (GlTextureArrays), so what a draw shares is a
// texture array, and each drawn mesh (an item) names its layer. Opaque items are grouped by array and
// mesh; a group of a small mesh drawn a few times goes into the camera's batch (GlMeshBatch), drawn in
// a call or two for each array, whose items' placement, colour and layer are entries of an item
// texture the camera sends in one upload. Any other group is one instanced draw whatever textures its
// instances wear, its items per-instance attributes from the instance buffer, also sent once a
// camera. Blended items keep their back-to-front order: consecutive ones of one mesh and array share
// an instanced draw.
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
    // sorting the renderers and filling the item data. GL calls are left out, since on a
    // software GL they carry the rasterizer's cost, which a phone's GPU takes.
    [[nodiscard]] double cpuSeconds() const { return m_cpuSeconds; }
    // What keeps a software GL's backlog bounded; off on a GPU.
    [[nodiscard]] const GlWorkPacer& pacer() const { return m_pacer; }
    // The GL copies of mesh textures, as layers of texture arrays.
    [[nodiscard]] const GlTextureArrays& textureArrays() const { return m_arrays; }
    // Bytes of mesh data the last frame sent: the item texture, and a batch's buffers when its pieces
    // changed.
    [[nodiscard]] uint64_t meshBytesUploaded() const { return m_meshBytes; }
    // With batching off every opaque group is drawn instanced (the same picture, more draws).
    void batching(bool on) { m_batching = on; }

    // A mesh of at most this many vertices may be batched: the actors' pieces (88 to 864).
    static constexpr int32_t kBatchMeshVertices = 1'024;
    // A group of one mesh and array is batched while its copies hold at most this many vertices in
    // all; a larger group is cheaper as one instanced draw than as vertices copied into the batch.
    static constexpr size_t kBatchGroupVertices = 4'096;

private:
    // One mesh renderer seen by the current camera, with what decides whether it may share a draw
    // with its neighbours.
    struct MeshItem {
        MeshRenderer* renderer = nullptr;
        Matrix4x4 model;  // computed once for culling and reused for the item data
        const Mesh* key = nullptr;
        GlMeshCache::Entry* mesh = nullptr;  // found once every item of the camera is uploaded
        GlTextureArrays::Slot texture;
        bool lit = true;
        bool batched = false;  // on a group's first item: the group goes into the camera's batch
        float depth = 0.0f;    // camera space, for back-to-front order
        uint32_t order = 0;  // place in collection, the tie-break that keeps the sort stable
    };
    // One instanced draw: `count` items of one mesh and texture array, their instance data
    // `byteOffset` bytes into the instance buffer.
    struct MeshRun {
        GlMeshCache::Entry* mesh = nullptr;
        int32_t array = -1;
        uint32_t count = 0;
        size_t byteOffset = 0;
        uint64_t view = 0;  // the mesh's vertex array for this run (GlMeshCache::BindRun)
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

    // At a sweep and before a scene is made ready: frees the GL copies of what is gone (textures,
    // meshes) and the array layers of live textures no renderer of the scene wears.
    void ReleaseUnused(Engine& engine);
    void ReleaseUnwornLayers(Engine& engine);
    void RenderCamera(Engine& engine, Camera& camera, int32_t width, int32_t height);
    void CollectRenderers(Engine& engine, const Camera& camera, const Matrix4x4& view,
                          const Matrix4x4& viewProjection);
    // What a scene built and keeps hidden or out of view gets its GL copies ahead of the frame that
    // first shows it: the registered renderers are listed again whenever renderers register or looks
    // change, and a frame after one that uploaded nothing of its own uploads a few of their textures
    // (and their meshes) before its first draw. A software GL takes an upload into a texture the
    // frame has drawn from (an array or atlas page) only once those draws are done; made after the
    // draws, the uploads had the frame wait for its own picture (10 ms a frame at 720x1280).
    void RefreshWarmList(Engine& engine);
    void WarmSome();
    // Textures and array layers sent so far: a frame's uploads are the difference.
    [[nodiscard]] uint64_t UploadCount() const;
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
    // Gives untextured opaque items the texture array of the first textured one, so they join its
    // draws, then sorts them by array and mesh.
    void SortOpaque();
    // Splits the sorted opaque items into the batch and instanced runs, and the blended ones into
    // runs in their order, writing every item's entry in draw order.
    void PlanMeshes(GlMeshBatch& batch);
    void AddRun(MeshItem* items, size_t count, bool blended);
    static void WriteItem(const MeshItem& item, std::vector<float>& into);
    // Sends the camera's batch entries in one upload, and its instances' in another.
    void UploadItems();
    void UploadInstances();
    void DrawBatch(const GlMeshBatch& batch);
    void DrawMeshRuns(bool blended);
    void BindArray(int32_t array);
    // Makes the batch's program or the instanced one current, with the camera's matrix and the
    // pass's opacity.
    void UseMeshProgram(bool batched);
    // Where a sprite's or an image's quads draw `texture` from (sent first if it is new): its region
    // of an atlas page or its own texture; for none, or one without pixels, a white texel.
    TextureRegion QuadRegion(const std::shared_ptr<Texture>& texture);
    void DrawSprite(const SpriteRenderer& renderer);
    void RenderCanvases(int32_t width, int32_t height);
    // Whether DrawImage draws anything of the image: it has a size and is not faded out.
    [[nodiscard]] static bool Shows(const Image& image);
    void DrawImage(const Image& image);
    void DrawText(const TextLabel& label);
    // A scene's first frame, before anything is drawn: the textures of the canvases' images go up
    // and the glyphs of their labels are laid down. A software GL takes an upload into a texture
    // (an atlas page) that the frame has drawn from only once those draws are done, so an upload
    // between draws would wait for them.
    void PrepareCanvases();
    void DrawLineBatches(const Matrix4x4& viewProjection);

    bool m_gles;
    struct MeshProgram {
        GlShaderProgram program;
        int32_t viewProjection = -1;
        int32_t opaque = -1;
        int32_t opaqueSet = -1;  // what the program's uOpaque holds
    };
    MeshProgram m_meshPrograms[2];  // instanced, batched
    GlTextureCache m_textures;
    GlTextureArrays m_arrays;
    GlMeshCache m_meshes;
    GlQuadBatch m_quads;
    GlGuiRenderer m_gui;
    GlWorkPacer m_pacer;
    // RGBA32F, kItemsPerRow items a row of five texels each: three rows of the model matrix, the
    // colour, and the texture layer with the lighting and white flags.
    uint32_t m_itemTexture = 0;
    int32_t m_itemRows = 0;
    // One batch a camera, by the camera's place in the frame.
    std::vector<std::unique_ptr<GlMeshBatch>> m_batches;
    size_t m_cameraIndex = 0;
    bool m_batching = true;
    int32_t m_boundArray = -2;
    int32_t m_usedProgram = -1;  // of m_meshPrograms, this camera
    bool m_opaquePass = true;
    Matrix4x4 m_viewProjection;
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
    std::vector<const Texture*> m_wornTextures;  // reused by each sweep, sorted
    size_t m_warmCursor = 0;
    bool m_lastFrameUploaded = false;  // the frame before made GL copies of its own
    std::vector<MeshRun> m_runs;
    std::vector<float> m_itemData;      // the batch's items, for the item texture
    std::vector<float> m_instanceData;  // the instanced runs' items, for the instance buffer
    uint32_t m_items = 0;
    std::vector<Vector2> m_fill;
    std::vector<Component*> m_registered;
    std::vector<Camera*> m_cameras;
    std::vector<Canvas*> m_canvases;
    std::vector<Graphic*> m_graphics;

    int32_t m_drawCalls = 0;
    int32_t m_culled = 0;
    double m_cpuSeconds = 0.0;
    uint64_t m_meshBytes = 0;
    uint64_t m_frames = 0;
    uint64_t m_canvasScene = 0;  // the scene load whose canvases PrepareCanvases made ready
    bool m_scenesFirstFrame = false;  // this frame is the first of its scene load
    uint64_t m_warmedScene = 0;  // the scene load WarmScene last made ready
    std::vector<uint32_t> m_primed;  // WarmPass and texture kind of every draw primed so far
};

}  // namespace Platform
