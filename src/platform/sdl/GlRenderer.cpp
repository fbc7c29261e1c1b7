#include "platform/sdl/GlRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GL.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/sdl/ImageFillGeometry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

#include "platform/sdl/GlApi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <string>
#include <tuple>

namespace Platform {
namespace {

// The queue from which a material is drawn blended, after the opaque geometry.
constexpr int32_t kFirstBlendedQueue = 2500;
// Textures a frame makes ahead, before its draws, for renderers it does not draw.
constexpr size_t kWarmUploadsPerFrame = 2;
// Frames between sweeps of GL copies whose assets are gone.
constexpr uint64_t kPurgeInterval = 300;

// Items a row of the item texture holds; five texels (RGBA32F) each, the same five columns an
// instance has.
constexpr int32_t kItemsPerRow = 64;
constexpr int32_t kItemTexels = 5;
constexpr size_t kItemFloats = GlMeshCache::kInstanceFloats;
constexpr int32_t kFirstItemRows = 4;

// Where a vertex's placement, colour and texture come from: in a batch (the program built with
// BATCHED), its item's entry in the item texture, which its slot names; in an instanced draw, the
// instance attributes. Two programs rather than a branch: a software GL's vertex stage would pay
// for the texel fetches in instanced draws too. The normal matrix is
// the inverse transpose of the model's upper 3 x 3 up to scale: its columns are the cross products of
// the model's columns, turned by the determinant's sign so a mirroring scale keeps normals outward
// (the fragment stage normalizes).
constexpr const char* kMeshVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aVertexColor;
#ifdef BATCHED
layout(location = 4) in float aSlot;
uniform highp sampler2D uItems;
#else
layout(location = 5) in vec4 aRow0;
layout(location = 6) in vec4 aRow1;
layout(location = 7) in vec4 aRow2;
layout(location = 8) in vec4 aColor;
layout(location = 9) in vec4 aMaterial;
#endif
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
flat out vec3 vMaterial;
void main() {
#ifdef BATCHED
    int item = int(aSlot);
    ivec2 at = ivec2((item % 64) * 5, item / 64);
    vec4 r0 = texelFetch(uItems, at, 0);
    vec4 r1 = texelFetch(uItems, at + ivec2(1, 0), 0);
    vec4 r2 = texelFetch(uItems, at + ivec2(2, 0), 0);
    vec4 color = texelFetch(uItems, at + ivec2(3, 0), 0);
    vec4 material = texelFetch(uItems, at + ivec2(4, 0), 0);
#else
    vec4 r0 = aRow0;
    vec4 r1 = aRow1;
    vec4 r2 = aRow2;
    vec4 color = aColor;
    vec4 material = aMaterial;
#endif
    vMaterial = material.xyz;
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(r0, p), dot(r1, p), dot(r2, p));
    vec3 c0 = vec3(r0.x, r1.x, r2.x);
    vec3 c1 = vec3(r0.y, r1.y, r2.y);
    vec3 c2 = vec3(r0.z, r1.z, r2.z);
    vec3 x0 = cross(c1, c2);
    float s = dot(c0, x0) < 0.0 ? -1.0 : 1.0;
    vNormal = (x0 * aNormal.x + cross(c2, c0) * aNormal.y + cross(c0, c1) * aNormal.z) * s;
    vUv = aUv;
    vColor = color * aVertexColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// A soft toon ramp: a shadow band, a mid band and a lit band with blurred edges, over an ambient
// floor so no side of a piece goes black. vMaterial: the texture layer, lit (1) or not, and white (1)
// for an item without a texture, which still samples a layer so every fragment takes the same path.
constexpr const char* kMeshFragmentBody = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
flat in vec3 vMaterial;
uniform mediump sampler2DArray uTextures;
uniform vec3 uLightDirection;
uniform float uOpaque;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTextures, vec3(vUv, vMaterial.x));
    vec4 base = mix(texel, vec4(1.0), vMaterial.z) * vColor;
    if (vMaterial.y > 0.5) {
        float ndl = dot(normalize(vNormal), uLightDirection);
        float ramp = 0.58 + 0.22 * smoothstep(-0.08, 0.08, ndl) + 0.20 * smoothstep(0.40, 0.52, ndl);
        base.rgb *= ramp;
    }
    fragColor = vec4(base.rgb, uOpaque > 0.5 ? 1.0 : base.a);
}
)";

Color Clamped(Color c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Matrix4x4 Ortho(float width, float height) {
    Matrix4x4 m;
    m.at(0, 0) = 2.0f / width;
    m.at(1, 1) = 2.0f / height;
    m.at(2, 2) = -1.0f;
    m.at(0, 3) = -1.0f;
    m.at(1, 3) = -1.0f;
    return m;
}

// The six planes bounding what a view-projection shows, each (a, b, c, d) with a·x + b·y + c·z + d
// >= 0 on the inner side, in world units: the rows of clip space's -w <= x, y, z <= w.
class Frustum {
public:
    explicit Frustum(const Matrix4x4& viewProjection) {
        for (int axis = 0; axis < 3; ++axis) {
            for (int side = 0; side < 2; ++side) {
                const float sign = side == 0 ? 1.0f : -1.0f;
                std::array<float, 4>& plane = m_planes[static_cast<size_t>(axis * 2 + side)];
                for (int c = 0; c < 4; ++c)
                    plane[static_cast<size_t>(c)] =
                        viewProjection.at(3, c) + sign * viewProjection.at(axis, c);
            }
        }
    }

    // Whether a world box (centre and half size) may show: false only when it lies wholly outside
    // one plane, so nothing visible is ever left out.
    [[nodiscard]] bool MayShowWorld(const Vector3& centre, const Vector3& reach) const {
        for (const std::array<float, 4>& p : m_planes) {
            const float distance = p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3];
            const float radius =
                std::abs(p[0]) * reach.x + std::abs(p[1]) * reach.y + std::abs(p[2]) * reach.z;
            if (distance < -radius) return false;
        }
        return true;
    }

private:
    std::array<std::array<float, 4>, 6> m_planes{};
};

// Adds the CPU time this thread spends during its life to a total, in seconds. Thread time, not
// wall time: a software GL's rasterizer threads share the cores and would otherwise count as ours.
class CpuStopwatch {
public:
    explicit CpuStopwatch(double& total) : m_total(total), m_start(Now()) {}
    CpuStopwatch(const CpuStopwatch&) = delete;
    CpuStopwatch& operator=(const CpuStopwatch&) = delete;
    ~CpuStopwatch() { m_total += Now() - m_start; }

private:
    static double Now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }

    double& m_total;
    double m_start;
};

GlQuadBatch::Vertex MakeVertex(Vector3 p, Vector2 uv, Color c) {
    return {p.x, p.y, p.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
}

}  // namespace

GlRenderer::~GlRenderer() {
    if (m_itemTexture != 0) glDeleteTextures(1, &m_itemTexture);
    if (m_instanceBuffer != 0) glDeleteBuffers(1, &m_instanceBuffer);
}

bool GlRenderer::Initialize() {
    // Toward the light: from the upper left, in front of the scene (the side the camera sees).
    const Vector3 light = Vector3{-0.6f, 0.7f, -0.5f}.normalized();
    for (const bool batched : {false, true}) {
        MeshProgram& mesh = m_meshPrograms[batched ? 1 : 0];
        const std::string vertex = std::string(batched ? "#define BATCHED\n" : "") + kMeshVertexBody;
        if (!mesh.program.Build(batched ? "batched meshes" : "meshes", vertex, kMeshFragmentBody, m_gles)) {
            return false;
        }
        mesh.viewProjection = mesh.program.Uniform("uViewProjection");
        mesh.opaque = mesh.program.Uniform("uOpaque");
        glUseProgram(mesh.program.id());
        // The texture arrays on unit 0 with every other texture; the item texture on a unit of its own.
        glUniform1i(mesh.program.Uniform("uTextures"), 0);
        if (batched) glUniform1i(mesh.program.Uniform("uItems"), 1);
        glUniform3f(mesh.program.Uniform("uLightDirection"), light.x, light.y, light.z);
    }
    glUseProgram(0);
    m_textures.Initialize();
    if (!m_quads.Initialize(m_gles, m_textures.white())) return false;
    glGenBuffers(1, &m_instanceBuffer);
    m_meshes.Initialize(m_instanceBuffer);
    glGenTextures(1, &m_itemTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_itemTexture);
    // Read with texelFetch only; a float texture must not filter to be complete on ES.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Room for the play's items from the start, so a scene's first frames make no store for them.
    m_itemRows = kFirstItemRows;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kItemsPerRow * kItemTexels, m_itemRows, 0, GL_RGBA, GL_FLOAT,
                 nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    m_arrays.Initialize();
    // The GUI backend starts when a frame first draws GUI; without it the game still plays.
    m_gui.Initialize(m_gles);
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    m_pacer.enabled(renderer != nullptr && GlWorkPacer::IsSoftwareRasterizer(renderer));
    return true;
}

void GlRenderer::RenderFrame(Engine& engine, int32_t width, int32_t height) {
    m_drawCalls = 0;
    m_culled = 0;
    m_cpuSeconds = 0.0;
    m_meshBytes = 0;
    m_quads.ResetDrawCalls();
    m_textures.BeginFrame();
    m_pacer.BeginFrame();
    if (++m_frames % kPurgeInterval == 0) ReleaseUnused(engine);
    // What no camera covers reads black, as on a device.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const uint64_t uploadsAtStart = UploadCount();
    m_scenesFirstFrame = engine.activeSceneSerial() != m_canvasScene;
    if (m_scenesFirstFrame) {
        m_canvasScene = engine.activeSceneSerial();
        PrepareCanvases();
    }
    RefreshWarmList(engine);
    // Neither a frame that has uploaded already (a scene's first frame) nor the one after a frame
    // that uploaded its own takes more.
    const bool uploadedAhead = UploadCount() != uploadsAtStart;
    if (!uploadedAhead && !m_lastFrameUploaded) WarmSome();
    const uint64_t uploadsBeforeDraws = UploadCount();
    Camera::CollectAllCameras(m_cameras, m_registered);
    const std::vector<Camera*>& cameras = m_cameras;
    m_cameraIndex = 0;
    for (Camera* camera : cameras) {
        RenderCamera(engine, *camera, width, height);
        ++m_cameraIndex;
    }
    // The post-render step runs once a frame, after the last camera, and what it records is drawn
    // over that camera's picture.
    engine.RunPostRenderStep();
    if (!cameras.empty()) {
        const Camera& last = *cameras.back();
        DrawLineBatches(last.projectionMatrix() * last.worldToCameraMatrix());
    }

    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    RenderCanvases(width, height);
    engine.RunGuiStep();
    glViewport(0, 0, width, height);
    m_gui.Render(m_textures);
    m_lastFrameUploaded = uploadedAhead || UploadCount() != uploadsBeforeDraws;
}

void GlRenderer::ReleaseUnused(Engine& engine) {
    m_textures.Purge();
    ReleaseUnwornLayers(engine);
    m_arrays.Purge();
    // A batch tells its pieces by the upload of their mesh copies, unique in the cache, so a
    // mesh made again at a freed one's address never passes for it.
    m_meshes.Purge();
}

void GlRenderer::ReleaseUnwornLayers(Engine& engine) {
    // What the scene's renderers wear now, hidden ones included (a warmed scene shows them later
    // without an upload); a texture only a destroyed or re-dressed renderer wore loses its layer.
    engine.CollectRegistered(ComponentKind::Renderer, m_registered);
    m_wornTextures.clear();
    for (Component* component : m_registered) {
        // Only renderers register under this kind (Renderer::Awake does).
        if (const std::shared_ptr<Texture> texture = static_cast<Renderer*>(component)->mainTexture())
            m_wornTextures.push_back(texture.get());
    }
    std::sort(m_wornTextures.begin(), m_wornTextures.end(), std::less<const Texture*>());
    m_arrays.ReleaseAllBut(m_wornTextures);
}

void GlRenderer::RenderCamera(Engine& engine, Camera& camera, int32_t width, int32_t height) {
    const Rect px = camera.pixelRect();
    const auto x = static_cast<GLint>(std::lround(px.x));
    const auto y = static_cast<GLint>(std::lround(px.y));
    const auto w = static_cast<GLsizei>(std::lround(px.width));
    const auto h = static_cast<GLsizei>(std::lround(px.height));
    glViewport(x, y, w, h);
    const bool whole = x == 0 && y == 0 && w == width && h == height;
    if (whole) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
    }
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags()) {
        case CameraClearFlags::Skybox:  // no sky is drawn: the background colour stands in
        case CameraClearFlags::SolidColor: {
            const Color c = Clamped(camera.backgroundColor());
            glClearColor(c.r, c.g, c.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    const Matrix4x4 view = camera.worldToCameraMatrix();
    const Matrix4x4 viewProjection = camera.projectionMatrix() * view;
    if (m_batches.size() <= m_cameraIndex) m_batches.push_back(std::make_unique<GlMeshBatch>());
    GlMeshBatch& batch = *m_batches[m_cameraIndex];
    {
        // The renderer's own CPU work for the camera, timed as a whole: collecting, culling, sorting
        // and the item data of every draw.
        const CpuStopwatch stopwatch(m_cpuSeconds);
        CollectRenderers(engine, camera, view, viewProjection);
        PlanMeshes(batch);
    }
    UploadItems();
    UploadInstances();
    if (m_scenesFirstFrame) {
        // As the canvases' (PrepareCanvases): the sprites' textures go up before the camera's first
        // draw, not each between the draws of the sprites before it.
        for (const SpriteItem& item : m_sprites) static_cast<void>(QuadRegion(item.renderer->mainTexture()));
    }

    // The world winds front faces clockwise; pieces may be seen from inside, so both sides draw.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    m_boundArray = -2;
    m_usedProgram = -1;
    m_viewProjection = viewProjection;
    m_opaquePass = true;
    DrawBatch(batch);
    DrawMeshRuns(false);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    m_opaquePass = false;
    DrawMeshRuns(true);
    if (m_usedProgram >= 0) glBindVertexArray(0);
    m_quads.Begin(viewProjection);
    for (const SpriteItem& item : m_sprites) DrawSprite(*item.renderer);
    m_quads.End();
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

void GlRenderer::RefreshWarmList(Engine& engine) {
    const uint64_t key[2] = {engine.appearanceRevision(), engine.registrationRevision()};
    if (m_warmEngine == &engine && std::equal(std::begin(key), std::end(key), std::begin(m_warmKey))) return;
    m_warmEngine = &engine;
    std::copy(std::begin(key), std::end(key), std::begin(m_warmKey));
    engine.CollectRegistered(ComponentKind::Renderer, m_registered);
    m_warmList.clear();
    for (Component* component : m_registered) m_warmList.emplace_back(static_cast<Renderer*>(component));
    m_warmCursor = 0;
}

uint64_t GlRenderer::UploadCount() const { return m_textures.size() + m_arrays.uploads(); }

void GlRenderer::WarmSome() {
    uint64_t uploaded = 0;
    while (m_warmCursor < m_warmList.size() && uploaded < kWarmUploadsPerFrame) {
        Renderer* renderer = m_warmList[m_warmCursor++].get();
        if (renderer == nullptr) continue;
        const uint64_t before = UploadCount();
        // A texture goes where its draws will look for it: a mesh's to a layer of a texture array,
        // a sprite's where its quads draw it from.
        if (renderer->kind() == RendererKind::Mesh) {
            const std::shared_ptr<Mesh> mesh = static_cast<MeshRenderer*>(renderer)->mesh();
            if (mesh != nullptr) static_cast<void>(m_meshes.Get(mesh));
            static_cast<void>(m_arrays.Get(renderer->mainTexture()));
        } else {
            static_cast<void>(m_textures.GetForQuads(renderer->mainTexture()));
        }
        uploaded += UploadCount() - before;
    }
}

void GlRenderer::RefreshCullEntries(Engine& engine) {
    const uint64_t key[3] = {engine.appearanceRevision(), Transform::placementRevision(),
                             engine.registrationRevision()};
    if (m_cullEngine == &engine && std::equal(std::begin(key), std::end(key), std::begin(m_cullKey))) return;
    m_cullEngine = &engine;
    std::copy(std::begin(key), std::end(key), std::begin(m_cullKey));
    m_cullEntries.clear();
    engine.CollectRegistered(ComponentKind::Renderer, m_registered);
    for (Component* component : m_registered) {
        // Only renderers register under this kind (Renderer::Awake does).
        auto* renderer = static_cast<Renderer*>(component);
        CullEntry entry{renderer, {}, {-1.0f, -1.0f, -1.0f}};
        if (renderer->kind() == RendererKind::Mesh) {
            const Mesh* mesh = static_cast<MeshRenderer*>(renderer)->drawnMesh();
            if (mesh != nullptr) {
                const Matrix4x4 model = renderer->transform().localToWorldMatrix();
                const Bounds& local = mesh->bounds();
                entry.centre = model.MultiplyPoint3x4(local.center);
                const Vector3 half = local.extents();
                for (int row = 0; row < 3; ++row) {
                    entry.reach[row] = std::abs(model.at(row, 0)) * half.x +
                                       std::abs(model.at(row, 1)) * half.y +
                                       std::abs(model.at(row, 2)) * half.z;
                }
            }
        }
        m_cullEntries.push_back(entry);
    }
}

void GlRenderer::CollectRenderers(Engine& engine, const Camera& camera, const Matrix4x4& view,
                                  const Matrix4x4& viewProjection) {
    const Frustum frustum(viewProjection);
    m_opaque.clear();
    m_blended.clear();
    m_sprites.clear();
    RefreshCullEntries(engine);
    for (const CullEntry& entry : m_cullEntries) {
        if (entry.reach.x >= 0.0f && !frustum.MayShowWorld(entry.centre, entry.reach)) {
            ++m_culled;
            continue;
        }
        if (Renderer* renderer = entry.renderer.get()) CollectRenderer(*renderer, camera, view);
    }
    SortOpaque();
    // Ties keep the order of collection through the item's index, which makes the sort stable
    // without the heap buffer std::stable_sort takes.
    for (size_t i = 0; i < m_blended.size(); ++i) m_blended[i].order = static_cast<uint32_t>(i);
    std::sort(m_blended.begin(), m_blended.end(), [](const MeshItem& a, const MeshItem& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
    // Sorting order first, then the far ones first so nearer sprites blend over them.
    for (size_t i = 0; i < m_sprites.size(); ++i) m_sprites[i].order = static_cast<uint32_t>(i);
    std::sort(m_sprites.begin(), m_sprites.end(), [](const SpriteItem& a, const SpriteItem& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
}

void GlRenderer::CollectRenderer(Renderer& renderer, const Camera& camera, const Matrix4x4& view) {
    static const Shader* const kUnlit = Shader::Find("Cupidora/Unlit");
    const SceneObject& object = renderer.gameObject();
    if (!renderer.enabled() || !object.activeSelf()) return;
    if ((camera.cullingMask() & (1 << (object.layer() & 31))) == 0) return;
    // Only what blends needs its depth; opaque geometry leaves the order to the depth test.
    const auto depthOf = [&] { return view.MultiplyPoint3x4(renderer.transform().position()).z; };
    if (renderer.kind() == RendererKind::Sprite) {
        auto& sprite = static_cast<SpriteRenderer&>(renderer);
        if (sprite.sprite() == nullptr || !object.activeInHierarchy()) return;
        m_sprites.push_back({&sprite, sprite.sortingOrder(), depthOf()});
        return;
    }
    auto& meshRenderer = static_cast<MeshRenderer&>(renderer);
    const Mesh* mesh = meshRenderer.drawnMesh();
    if (mesh == nullptr || mesh->triangles().empty() || !object.activeInHierarchy()) return;
    const Material* material = meshRenderer.sharedMaterial().get();
    MeshItem item;
    if (m_meshes.Get(meshRenderer.mesh()) == nullptr) return;
    item.key = mesh;
    item.model = meshRenderer.transform().localToWorldMatrix();
    item.renderer = &meshRenderer;
    item.texture = m_arrays.Get(meshRenderer.mainTexture());
    item.lit = material == nullptr || material->shader() == nullptr || material->shader() != kUnlit;
    const bool blended = material != nullptr && material->renderQueue() >= kFirstBlendedQueue;
    if (blended) item.depth = depthOf();
    (blended ? m_blended : m_opaque).push_back(item);
}

void GlRenderer::SortOpaque() {
    // Every mesh is uploaded now, so the cache's entries stay where they are for the camera.
    for (MeshItem& item : m_opaque) item.mesh = m_meshes.Find(item.key);
    for (MeshItem& item : m_blended) item.mesh = m_meshes.Find(item.key);
    // Untextured items draw white from any array, so they go with the first textured one.
    int32_t someArray = -1;
    for (const MeshItem& item : m_opaque) {
        if (item.texture.layer >= 0) {
            someArray = item.texture.array;
            break;
        }
    }
    for (MeshItem& item : m_opaque) {
        if (item.texture.layer < 0) item.texture.array = someArray;
    }
    // Array first, then mesh: the items of a mesh and array follow one another, and each array is
    // bound once. Opaque geometry is left to the depth test, so its order does not change the picture.
    std::sort(m_opaque.begin(), m_opaque.end(), [](const MeshItem& a, const MeshItem& b) {
        if (a.texture.array != b.texture.array) return a.texture.array < b.texture.array;
        return std::less<const GlMeshCache::Entry*>()(a.mesh, b.mesh);
    });
}

void GlRenderer::PlanMeshes(GlMeshBatch& batch) {
    m_runs.clear();
    m_itemData.clear();
    m_instanceData.clear();
    m_items = 0;
    batch.Begin();
    // The batch's items come first, so its pieces' slots are their places in the item texture.
    const auto groupEnd = [&](size_t begin) {
        size_t end = begin + 1;
        while (end < m_opaque.size() && m_opaque[end].mesh == m_opaque[begin].mesh &&
               m_opaque[end].texture.array == m_opaque[begin].texture.array) {
            ++end;
        }
        return end;
    };
    for (size_t begin = 0; begin < m_opaque.size();) {
        const size_t end = groupEnd(begin);
        const auto vertices = static_cast<size_t>(m_opaque[begin].mesh->vertexCount);
        const bool batched = m_batching && vertices <= static_cast<size_t>(kBatchMeshVertices) &&
                             (end - begin) * vertices <= kBatchGroupVertices &&
                             batch.pieces() + (end - begin) <= GlMeshBatch::kMostPieces;
        m_opaque[begin].batched = batched;
        if (batched) {
            for (size_t i = begin; i < end; ++i) {
                batch.Add(*m_opaque[i].mesh, m_opaque[i].texture.array);
                WriteItem(m_opaque[i], m_itemData);
                ++m_items;
            }
        }
        begin = end;
    }
    const uint64_t builds = batch.builds();
    batch.End(m_pacer.TrianglesPerBatchDraw());
    if (batch.builds() != builds) m_meshBytes += batch.bytes();
    for (size_t begin = 0; begin < m_opaque.size();) {
        const size_t end = groupEnd(begin);
        if (!m_opaque[begin].batched) AddRun(&m_opaque[begin], end - begin, false);
        begin = end;
    }
    // Blended items in their order: only neighbours of one mesh and array share a draw.
    for (size_t begin = 0; begin < m_blended.size();) {
        size_t end = begin + 1;
        while (end < m_blended.size() && m_blended[end].mesh == m_blended[begin].mesh &&
               m_blended[end].texture.array == m_blended[begin].texture.array) {
            ++end;
        }
        AddRun(&m_blended[begin], end - begin, true);
        begin = end;
    }
}

void GlRenderer::AddRun(MeshItem* items, size_t count, bool blended) {
    const auto trianglesPerInstance = static_cast<uint64_t>(items->mesh->indexCount / 3);
    // A software GL is handed a very long run in parts, so that no draw outgrows one of its stores.
    const size_t step = m_pacer.InstancesPerDraw(trianglesPerInstance);
    for (size_t done = 0; done < count; done += step) {
        MeshRun run;
        run.mesh = items->mesh;
        run.array = items->texture.array;
        run.count = static_cast<uint32_t>(std::min(step, count - done));
        run.blended = blended;
        run.byteOffset = m_instanceData.size() * sizeof(float);
        // The mesh's runs are told apart by camera and by their order among its runs, so a run keeps
        // its vertex array (and its pointers) from frame to frame while the camera sees the same.
        uint64_t ordinal = 0;
        for (const MeshRun& earlier : m_runs) ordinal += earlier.mesh == run.mesh ? 1 : 0;
        run.view = (static_cast<uint64_t>(m_cameraIndex) << 32) | ordinal;
        for (size_t i = 0; i < run.count; ++i) WriteItem(items[done + i], m_instanceData);
        m_runs.push_back(run);
    }
}

void GlRenderer::WriteItem(const MeshItem& item, std::vector<float>& into) {
    const size_t at = into.size();
    into.resize(at + kItemFloats);
    float* out = into.data() + at;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) *out++ = item.model.at(r, c);
    }
    const MeshRenderer& r = *item.renderer;
    const Material* material = r.sharedMaterial().get();
    Color c = material != nullptr ? material->color() : Color::white();
    if (r.propertyBlock().HasColor(Shader::kColor)) c = r.propertyBlock().GetColor(Shader::kColor);
    c = Clamped(c);
    *out++ = c.r;
    *out++ = c.g;
    *out++ = c.b;
    *out++ = c.a;
    const bool white = item.texture.layer < 0;
    *out++ = white ? 0.0f : static_cast<float>(item.texture.layer);
    *out++ = item.lit ? 1.0f : 0.0f;
    *out++ = white ? 1.0f : 0.0f;
    *out = 0.0f;
}

void GlRenderer::UploadItems() {
    if (m_items == 0) return;
    const int32_t rows = (static_cast<int32_t>(m_items) + kItemsPerRow - 1) / kItemsPerRow;
    // Whole rows go up: the last one is filled out with zeros.
    m_itemData.resize(static_cast<size_t>(rows) * kItemsPerRow * kItemFloats, 0.0f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_itemTexture);
    if (rows > m_itemRows) {
        m_itemRows = std::max(rows, m_itemRows * 2);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kItemsPerRow * kItemTexels, m_itemRows, 0, GL_RGBA,
                     GL_FLOAT, nullptr);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kItemsPerRow * kItemTexels, rows, GL_RGBA, GL_FLOAT,
                    m_itemData.data());
    glActiveTexture(GL_TEXTURE0);
    m_meshBytes += m_itemData.size() * sizeof(float);
}

void GlRenderer::UploadInstances() {
    if (m_instanceData.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    // One upload a camera, into a fresh store, since the driver may still be drawing from the last;
    // the buffer keeps its name, so the vertex arrays pointing into it stay as they are.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instanceData.size() * sizeof(float)),
                 m_instanceData.data(), GL_STREAM_DRAW);
    m_meshBytes += m_instanceData.size() * sizeof(float);
}

void GlRenderer::BindArray(int32_t array) {
    if (array == m_boundArray) return;
    glBindTexture(GL_TEXTURE_2D_ARRAY, m_arrays.name(array));
    m_boundArray = array;
}

void GlRenderer::UseMeshProgram(bool batched) {
    const int32_t which = batched ? 1 : 0;
    MeshProgram& mesh = m_meshPrograms[which];
    if (which != m_usedProgram) {
        glUseProgram(mesh.program.id());
        glUniformMatrix4fv(mesh.viewProjection, 1, GL_FALSE, m_viewProjection.m.data());
        m_usedProgram = which;
    }
    const int32_t opaque = m_opaquePass ? 1 : 0;
    if (mesh.opaqueSet != opaque) {
        glUniform1f(mesh.opaque, m_opaquePass ? 1.0f : 0.0f);
        mesh.opaqueSet = opaque;
    }
}

void GlRenderer::DrawBatch(const GlMeshBatch& batch) {
    if (batch.pieces() == 0) return;
    UseMeshProgram(true);
    for (const GlMeshBatch::Segment& segment : batch.segments()) {
        BindArray(segment.array);
        glBindVertexArray(segment.vao);
        m_pacer.Adding(static_cast<uint64_t>(segment.indexCount / 3));
        glDrawElements(GL_TRIANGLES, segment.indexCount, GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(segment.indexByteOffset));
        ++m_drawCalls;
    }
}

void GlRenderer::DrawMeshRuns(bool blended) {
    for (const MeshRun& run : m_runs) {
        if (run.blended != blended) continue;
        UseMeshProgram(false);
        BindArray(run.array);
        m_meshes.BindRun(*run.mesh, run.view, run.byteOffset);
        m_pacer.Adding(static_cast<uint64_t>(run.mesh->indexCount / 3) * run.count);
        glDrawElementsInstanced(GL_TRIANGLES, run.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(run.count));
        ++m_drawCalls;
    }
}

TextureRegion GlRenderer::QuadRegion(const std::shared_ptr<Texture>& texture) {
    // A quad without a texture takes a white texel of the atlas page the batch is on, so that it
    // does not break the draw.
    return texture != nullptr && texture->hasPixels() ? m_textures.GetForQuads(texture)
                                                      : m_textures.WhiteForQuads(m_quads.colourTexture());
}

void GlRenderer::DrawSprite(const SpriteRenderer& renderer) {
    const Sprite& sprite = *renderer.sprite();
    const Bounds local = sprite.bounds();
    float x0 = local.min().x;
    float x1 = local.max().x;
    float y0 = local.min().y;
    float y1 = local.max().y;
    // A flip mirrors the quad about the object's origin; the texture corners stay with the quad's.
    if (renderer.flipX()) {
        x0 = -x0;
        x1 = -x1;
    }
    if (renderer.flipY()) {
        y0 = -y0;
        y1 = -y1;
    }
    const Matrix4x4 model = renderer.transform().localToWorldMatrix();
    Color c = renderer.color();
    if (const Material* material = renderer.sharedMaterial().get()) c = Multiply(c, material->color());
    c = Clamped(c);
    const TextureRegion region = QuadRegion(renderer.mainTexture());
    const Rect uv = region.Map(sprite.uvRect());
    const uint32_t texture = region.texture;
    m_quads.AddQuad(texture, MakeVertex(model.MultiplyPoint3x4({x0, y0, 0.0f}), {uv.xMin(), uv.yMin()}, c),
                    MakeVertex(model.MultiplyPoint3x4({x1, y0, 0.0f}), {uv.xMax(), uv.yMin()}, c),
                    MakeVertex(model.MultiplyPoint3x4({x1, y1, 0.0f}), {uv.xMax(), uv.yMax()}, c),
                    MakeVertex(model.MultiplyPoint3x4({x0, y1, 0.0f}), {uv.xMin(), uv.yMax()}, c));
}

void GlRenderer::RenderCanvases(int32_t width, int32_t height) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_quads.Begin(Ortho(static_cast<float>(width), static_cast<float>(height)));
    Canvas::CollectRootCanvasesInDrawOrder(m_canvases, m_registered);
    for (Canvas* canvas : m_canvases) {
        canvas->CollectGraphicsInDrawOrder(m_graphics);
        for (Graphic* graphic : m_graphics) {
            if (const auto* image = dynamic_cast<const Image*>(graphic)) {
                DrawImage(*image);
            } else if (const auto* label = dynamic_cast<const TextLabel*>(graphic)) {
                DrawText(*label);
            }
        }
    }
    m_quads.End();
    glDisable(GL_BLEND);
    FontLibrary::EndFrame();
}

namespace {

// The colour an image is drawn in, its group's alpha included.
Color ImageColor(const Image& image) {
    Color c = Clamped(image.color);
    c.a *= CanvasGroup::InheritedAlpha(image.gameObject());
    return c;
}

}  // namespace

bool GlRenderer::Shows(const Image& image) {
    const Rect rect = image.rectTransform().ScreenRect();
    return rect.width > 0.0f && rect.height > 0.0f && ImageColor(image).a > 0.0f;
}

void GlRenderer::DrawImage(const Image& image) {
    // As Shows, with the rectangle and colour kept for the quad.
    Rect rect = image.rectTransform().ScreenRect();
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    const Color c = ImageColor(image);
    if (c.a <= 0.0f) return;
    const TextureRegion region = QuadRegion(image.sprite != nullptr ? image.sprite->texture() : nullptr);
    Rect uv = region.uv;
    if (image.sprite != nullptr) {
        uv = region.Map(image.sprite->uvRect());
        if (image.preserveAspect && image.sprite->rect().height > 0.0f) {
            // Shrinks the rectangle about its centre to the sprite's shape.
            const float aspect = image.sprite->rect().width / image.sprite->rect().height;
            const Vector2 centre = rect.center();
            if (rect.width / rect.height > aspect) {
                rect.width = rect.height * aspect;
            } else {
                rect.height = rect.width / aspect;
            }
            rect.x = centre.x - rect.width * 0.5f;
            rect.y = centre.y - rect.height * 0.5f;
        }
    }
    m_fill.clear();
    ImageFillGeometry::Build(image.type, image.fillMethod, image.fillOrigin, image.fillClockwise,
                             image.fillAmount(), m_fill);
    for (const Vector2 p : m_fill) {
        const Vector3 position{rect.x + p.x * rect.width, rect.y + p.y * rect.height, 0.0f};
        const Vector2 texel{uv.x + p.x * uv.width, uv.y + p.y * uv.height};
        m_quads.Add(GlQuadBatch::Mode::Triangles, region.texture, MakeVertex(position, texel, c));
    }
}

namespace {

// Where and at what size a label's text is laid out. The text is laid out and rasterized at its
// unscaled size in the unscaled box, and the quads take the element's scale about the box's centre:
// a label scaling in (a window's opening) reuses one size's glyphs in every frame rather than
// rasterizing a new size each frame.
struct LabelSizing {
    Rect box;          // unscaled, about the scaled box's centre
    Vector2 centre;
    Vector2 uiScale;
    bool scaled = false;
    float pixelSize = 0.0f;
};

bool SizeLabel(const TextLabel& label, LabelSizing& out) {
    if (label.text().empty()) return false;
    const Rect box = label.rectTransform().ScreenRect();
    if (box.width <= 0.0f || box.height <= 0.0f) return false;
    const Canvas* canvas = label.canvas();
    const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
    out.uiScale = label.rectTransform().uiScale();
    out.scaled = out.uiScale.x != 1.0f || out.uiScale.y != 1.0f;
    if (out.scaled && (std::abs(out.uiScale.x) < 1e-4f || std::abs(out.uiScale.y) < 1e-4f)) return false;
    out.centre = box.center();
    out.box = out.scaled ? Rect(out.centre.x - box.width / out.uiScale.x * 0.5f,
                                out.centre.y - box.height / out.uiScale.y * 0.5f, box.width / out.uiScale.x,
                                box.height / out.uiScale.y)
                         : box;
    float pixelSize = label.fontSize * scale;
    if (pixelSize < 1.0f) return false;
    if (label.bestFit) {
        // Steps down until the text fits, never below a readable floor.
        constexpr float kSmallest = 8.0f;
        while (pixelSize > kSmallest) {
            const Vector2 size = FontLibrary::Measure(label.text(), label.textHash(), pixelSize);
            if (size.x <= std::abs(out.box.width) && size.y <= std::abs(out.box.height)) break;
            pixelSize = std::max(kSmallest, pixelSize * 0.9f);
        }
    }
    out.pixelSize = pixelSize;
    return true;
}

}  // namespace

void GlRenderer::PrepareCanvases() {
    Canvas::CollectRootCanvasesInDrawOrder(m_canvases, m_registered);
    for (Canvas* canvas : m_canvases) {
        canvas->CollectGraphicsInDrawOrder(m_graphics);
        for (Graphic* graphic : m_graphics) {
            if (const auto* image = dynamic_cast<const Image*>(graphic)) {
                // Only what DrawImage draws: an image still faded out waits for its frame (or the
                // scene's warm-up) rather than making the first frame longer.
                if (image->sprite != nullptr && Shows(*image)) static_cast<void>(QuadRegion(image->sprite->texture()));
            } else if (const auto* label = dynamic_cast<const TextLabel*>(graphic)) {
                // Every label's glyphs go down before the first of them is drawn, so the atlas is sent once.
                LabelSizing sizing;
                if (SizeLabel(*label, sizing)) FontLibrary::Warm(label->text(), sizing.pixelSize);
            }
        }
    }
}

void GlRenderer::WarmSceneIfNew(Engine& engine) {
    if (engine.activeSceneSerial() != m_warmedScene) WarmScene(engine);
}

void GlRenderer::WarmScene(Engine& engine) {
    m_warmedScene = engine.activeSceneSerial();
    // The scene gone still holds its layers and atlas regions until the next sweep: freed first,
    // they make room for the new scene's textures. Otherwise both scenes' textures of a kind met in
    // one array at each load, which doubled it to hold them, and an array never shrinks: a long
    // play's memory stepped up whenever a load first brought more than the array's half.
    ReleaseUnused(engine);
    const int32_t drawCallsBefore = m_quads.drawCalls();
    std::shared_ptr<Mesh> anyMesh;
    std::vector<Component*> components;
    for (SceneObject* root : engine.AllRoots()) {
        for (Component* c : root->GetComponentsInChildren<Component>(true)) components.push_back(c);
    }
    // The meshes first: the mesh passes draw with any one of them.
    for (Component* c : components) {
        if (auto* renderer = dynamic_cast<MeshRenderer*>(c)) {
            const std::shared_ptr<Mesh> mesh = renderer->mesh();
            if (mesh != nullptr && m_meshes.Get(mesh) != nullptr && anyMesh == nullptr) anyMesh = mesh;
        }
    }
    for (Component* c : components) {
        if (auto* meshRenderer = dynamic_cast<MeshRenderer*>(c)) {
            const Material* material = meshRenderer->sharedMaterial().get();
            const bool blended = material != nullptr && material->renderQueue() >= kFirstBlendedQueue;
            PrimeDraw(blended ? WarmPass::BlendedMesh : WarmPass::OpaqueMesh, meshRenderer->mainTexture(), anyMesh);
        } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(c)) {
            PrimeDraw(WarmPass::WorldQuads, sprite->mainTexture(), anyMesh);
        } else if (auto* image = dynamic_cast<Image*>(c)) {
            PrimeDraw(WarmPass::CanvasQuads, image->sprite != nullptr ? image->sprite->texture() : nullptr, anyMesh);
        } else if (auto* label = dynamic_cast<TextLabel*>(c)) {
            WarmLabel(*label);
        }
    }
    // What the scene will put on objects later.
    for (const Scene::Preload& preload : engine.activeScene().preloadTextures()) {
        const std::shared_ptr<Texture> texture = preload.source != nullptr ? preload.source() : nullptr;
        if (texture == nullptr) continue;
        PrimeDraw(preload.drawnOn == Scene::DrawnOn::Canvas ? WarmPass::CanvasQuads : WarmPass::WorldQuads, texture,
                  anyMesh);
    }
    // The state every pass sets for itself again, left as a frame leaves it.
    glBindVertexArray(0);
    glUseProgram(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // The primed draws count for no frame.
    m_quads.ResetDrawCalls();
    m_drawCalls += drawCallsBefore;
}

void GlRenderer::WarmLabel(const TextLabel& label) {
    LabelSizing sizing;
    if (!SizeLabel(label, sizing)) return;
    // The digits too: a label that counts (a clock, a score) shows them later.
    FontLibrary::Warm(label.text(), sizing.pixelSize);
    FontLibrary::Warm("0123456789", sizing.pixelSize);
    const TextLayout& layout =
        FontLibrary::Layout(label.text(), label.textHash(), sizing.pixelSize, sizing.box, label.alignment, true);
    if (layout.atlas == nullptr) return;
    PrimeDraw(layout.atlas->format() == TextureFormat::R8 ? WarmPass::CanvasCoverage : WarmPass::CanvasQuads,
              layout.atlas, nullptr);
}

void GlRenderer::PrimeDraw(WarmPass pass, const std::shared_ptr<Texture>& texture, const std::shared_ptr<Mesh>& mesh) {
    // Sprites and images draw from where their quads take them: a shared atlas page for most.
    const bool quadPass = pass == WarmPass::WorldQuads || pass == WarmPass::CanvasQuads;
    const bool hasPixels = texture != nullptr && texture->hasPixels();
    uint32_t name = 0;
    bool packed = false;
    const bool meshPass = pass == WarmPass::OpaqueMesh || pass == WarmPass::BlendedMesh;
    GlTextureArrays::Slot slot;
    if (quadPass) {
        name = QuadRegion(texture).texture;
        packed = hasPixels && GlTextureAtlas::Packable(*texture);
    } else if (meshPass) {
        // A mesh's texture is a layer of the array of its kind, which its draws bind.
        slot = m_arrays.Get(texture);
        name = m_arrays.name(slot.array);
    } else {
        name = m_textures.Get(texture);
    }
    // What a driver's variant of the program depends on: the pass's state and how the texture is
    // sampled (its format, filter, wrap, and whether each side is a power of two). A packed
    // texture is sampled as its page is.
    uint32_t kind = static_cast<uint32_t>(pass);
    if (packed) {
        kind |= (1u << 3) | (1u << 6) | (1u << 7) | (1u << 8);
    } else if (hasPixels) {
        const auto pot = [](int32_t n) { return n > 0 && (n & (n - 1)) == 0; };
        kind |= 1u << 3;
        kind |= (texture->format() == TextureFormat::R8 ? 1u : 0u) << 4;
        kind |= (texture->filterMode() == FilterMode::Point ? 1u : 0u) << 5;
        kind |= (texture->wrapMode() == TextureWrapMode::Clamp ? 1u : 0u) << 6;
        kind |= (pot(texture->width()) ? 1u : 0u) << 7;
        kind |= (pot(texture->height()) ? 1u : 0u) << 8;
    }
    if (std::find(m_primed.begin(), m_primed.end(), kind) != m_primed.end()) return;
    GlMeshCache::Entry* entry = meshPass && mesh != nullptr ? m_meshes.Get(mesh) : nullptr;
    if (meshPass && entry == nullptr) return;
    m_primed.push_back(kind);
    const bool blended = pass != WarmPass::OpaqueMesh;
    if (blended) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);
    const bool depth = meshPass || pass == WarmPass::WorldQuads;
    if (depth) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(pass == WarmPass::OpaqueMesh ? GL_TRUE : GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    if (meshPass) {
        // Both mesh programs, through the mesh's own vertex array with one instance of zeros, under
        // a view-projection of zeros: every vertex lands on one point with w = 0, so nothing shows.
        // The batched program reads its item from the item texture on unit 1, as in a frame.
        static constexpr uint64_t kWarmRun = ~uint64_t{0};
        const std::array<float, kItemFloats> instance{};
        glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof instance, instance.data(), GL_STREAM_DRAW);
        Matrix4x4 zero;
        zero.m.fill(0.0f);
        m_meshes.BindRun(*entry, kWarmRun, 0);
        glBindTexture(GL_TEXTURE_2D_ARRAY, name);
        for (MeshProgram& program : m_meshPrograms) {
            glUseProgram(program.program.id());
            glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, zero.m.data());
            glUniform1f(program.opaque, blended ? 0.0f : 1.0f);
            program.opaqueSet = blended ? 0 : 1;
            glDrawElementsInstanced(GL_TRIANGLES, std::min(entry->indexCount, 3), GL_UNSIGNED_INT, nullptr, 1);
        }
        glBindVertexArray(0);
        return;
    }
    // A quad shrunk to one point beyond the right edge of clip space.
    const Matrix4x4 identity;
    m_quads.Begin(identity);
    const GlQuadBatch::Vertex v = MakeVertex({4.0f, 4.0f, 0.0f}, {0.0f, 0.0f}, Color::white());
    m_quads.AddQuad(name, v, v, v, v,
                    pass == WarmPass::CanvasCoverage ? GlQuadBatch::Mode::Coverage : GlQuadBatch::Mode::Triangles);
    m_quads.End();
}

void GlRenderer::DrawText(const TextLabel& label) {
    if (label.text().empty()) return;
    const float groupAlpha = CanvasGroup::InheritedAlpha(label.gameObject());
    if (groupAlpha <= 0.0f) return;
    LabelSizing sizing;
    if (!SizeLabel(label, sizing)) return;
    const float pixelSize = sizing.pixelSize;
    const Rect unscaledBox = sizing.box;
    const Vector2 centre = sizing.centre;
    const Vector2 uiScale = sizing.uiScale;
    const bool scaled = sizing.scaled;
    const TextLayout& layout =
        FontLibrary::Layout(label.text(), label.textHash(), pixelSize, unscaledBox, label.alignment, true);
    if (layout.quads.empty() || layout.atlas == nullptr) return;
    const uint32_t texture = m_textures.Get(layout.atlas);
    const GlQuadBatch::Mode mode = layout.atlas->format() == TextureFormat::R8 ? GlQuadBatch::Mode::Coverage
                                                                               : GlQuadBatch::Mode::Triangles;
    // About the box's centre, which the scaled box shares with the unscaled one.
    const auto place = [&](float x, float y) -> Vector3 {
        if (!scaled) return {x, y, 0.0f};
        return {centre.x + (x - centre.x) * uiScale.x, centre.y + (y - centre.y) * uiScale.y, 0.0f};
    };
    const auto emit = [&](Vector2 offset, Color c) {
        for (const GlyphQuad& q : layout.quads) {
            const float x0 = q.screenPixels.xMin() + offset.x;
            const float x1 = q.screenPixels.xMax() + offset.x;
            const float y0 = q.screenPixels.yMin() + offset.y;
            const float y1 = q.screenPixels.yMax() + offset.y;
            m_quads.AddQuad(texture, MakeVertex(place(x0, y0), {q.uv.xMin(), q.uv.yMin()}, c),
                            MakeVertex(place(x1, y0), {q.uv.xMax(), q.uv.yMin()}, c),
                            MakeVertex(place(x1, y1), {q.uv.xMax(), q.uv.yMax()}, c),
                            MakeVertex(place(x0, y1), {q.uv.xMin(), q.uv.yMax()}, c), mode);
        }
    };
    Color outline = Clamped(label.outlineColor);
    outline.a *= groupAlpha;
    if (outline.a > 0.0f) {
        // An outline of the glyphs drawn a little off in eight directions, under the text.
        const float d = std::max(1.0f, pixelSize / 24.0f);
        for (const Vector2 o : {Vector2{-d, 0}, Vector2{d, 0}, Vector2{0, -d}, Vector2{0, d}, Vector2{-d, -d},
                                Vector2{d, -d}, Vector2{-d, d}, Vector2{d, d}}) {
            emit(o, outline);
        }
    }
    Color fill = Clamped(label.color);
    fill.a *= groupAlpha;
    emit({0.0f, 0.0f}, fill);
}

void GlRenderer::DrawLineBatches(const Matrix4x4& viewProjection) {
    const std::vector<GL::Batch>& batches = GL::FrameBatches();
    if (batches.empty()) return;
    // Over the scene as it stands: depth-tested against it in world space, blended by alpha.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const uint32_t white = m_textures.white();
    Matrix4x4 unitOrtho;  // 0 to 1 on both axes onto the whole viewport
    unitOrtho.at(0, 0) = 2.0f;
    unitOrtho.at(1, 1) = 2.0f;
    unitOrtho.at(2, 2) = -1.0f;
    unitOrtho.at(0, 3) = -1.0f;
    unitOrtho.at(1, 3) = -1.0f;
    for (const GL::Batch& batch : batches) {
        if (batch.ortho) {
            glDisable(GL_DEPTH_TEST);
        } else {
            glEnable(GL_DEPTH_TEST);
        }
        m_quads.Begin(batch.ortho ? unitOrtho : viewProjection);
        const auto vertex = [](const GLVertex& v) {
            return MakeVertex(v.pos, {0.0f, 0.0f}, Clamped(v.color));
        };
        const auto& v = batch.vertices;
        if (batch.mode == GL::LINES) {
            for (size_t i = 0; i + 1 < v.size(); i += 2) {
                m_quads.Add(GlQuadBatch::Mode::Lines, white, vertex(v[i]));
                m_quads.Add(GlQuadBatch::Mode::Lines, white, vertex(v[i + 1]));
            }
        } else if (batch.mode == GL::TRIANGLES) {
            for (size_t i = 0; i + 2 < v.size(); i += 3) {
                for (size_t k = 0; k < 3; ++k)
                    m_quads.Add(GlQuadBatch::Mode::Triangles, white, vertex(v[i + k]));
            }
        } else {
            for (size_t i = 0; i + 3 < v.size(); i += 4) {
                m_quads.AddQuad(white, vertex(v[i]), vertex(v[i + 1]), vertex(v[i + 2]), vertex(v[i + 3]));
            }
        }
        m_quads.End();
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

}  // namespace Platform
