/*
 * Turns the ground and obstacles of the active scene into one Detour navigation mesh and answers
 * nearest-point and path questions on it. Build collects the sources, runs them through the Recast
 * steps in BuildFrom and keeps the result in State(), which the static methods share without a
 * lock. Query builds on demand when the scene serial has changed, so SamplePosition and
 * CalculatePath need no Build call beforehand. A failed build leaves no mesh, and those two then
 * return false until the scene changes or a later Build succeeds.
 */
#include "platform/navigation/NavMesh.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourStatus.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <type_traits>

namespace Platform {
namespace {

// Whether a Recast step succeeded. Recast 1.5 says so for rasterization; the older Recast some web
// builds carry returns nothing there and reports trouble through its context's log only.
template <class Step>
bool Succeeded(Step&& step) {
    // The test is made at compile time, since a void call has no value to return; such a step
    // counts as a success.
    if constexpr (std::is_void_v<decltype(step())>) {
        step();
        return true;
    } else {
        return step();
    }
}

// Nodes the shared query may visit in one search; 2048 covers a few hundred metres of open ground.
constexpr int kQueryNodes = 2048;
// A larger scene coarsens the grid rather than ask for more than this many cells a side.
constexpr int kMaxCellsPerSide = 2048;
// A route through more polygons than this is cut off at the limit; CalculatePath then finds that
// the last polygon is not the goal and reports the goal as not reached.
constexpr int kMaxPathPolys = 256;
constexpr int kMaxPathCorners = 256;
// Detour's default filter refuses a polygon whose flags are all 0, so this bit is what opens a
// polygon to searches.
constexpr unsigned short kWalkableFlag = 1;

// Owns both Detour objects, so copying is ruled out: two owners would free them twice. The query
// holds a pointer to the mesh and is therefore freed first. Either may be null when a build stops
// halfway.
struct BuiltMesh {
    BuiltMesh() = default;
    BuiltMesh(const BuiltMesh&) = delete;
    BuiltMesh& operator=(const BuiltMesh&) = delete;
    ~BuiltMesh() {
        if (query != nullptr) dtFreeNavMeshQuery(query);
        if (mesh != nullptr) dtFreeNavMesh(mesh);
    }
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
};

// The one mesh of the process, tagged with the scene load it was built for. The serial is never
// reused, so neither a reload of the same scene nor a new boot can pick up a stale mesh.
struct MeshState {
    std::unique_ptr<BuiltMesh> built;
    uint64_t sceneSerial = 0;  // the scene of the last build, failed or not; 0 before any
    // Goes up with every Build that finds an engine, failed ones included, so a holder of polygon
    // references or of a query pointer can tell that they are out of date.
    uint64_t generation = 0;
    dtQueryFilter filter;
};

MeshState& State() {
    static MeshState state;
    return state;
}

// Recast's own complaints go to the engine log; its progress chatter and timers are dropped.
class BuildContext final : public rcContext {
public:
    BuildContext() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) Log::Error("NavMesh: " + std::string(msg, static_cast<size_t>(len)));
    }
};

struct TriangleSoup {
    std::vector<float> verts;  // x, y, z per vertex, world space
    std::vector<int> tris;
    Bounds bounds;

    [[nodiscard]] int vertexCount() const { return static_cast<int>(verts.size() / 3); }
    [[nodiscard]] int triangleCount() const { return static_cast<int>(tris.size() / 3); }
    void AddVertex(Vector3 v) {
        // The first vertex sets the box. Growing a default one would pull in the origin, and
        // ground from x = 100 to 110 would get a grid starting at 0.
        if (verts.empty()) bounds = Bounds(v, {});
        bounds.Encapsulate(v);
        verts.insert(verts.end(), {v.x, v.y, v.z});
    }
};

// An obstacle as a box in its object's local space; it blocks every grid column whose vertical
// line passes through it, over the height where it does.
struct SolidBox {
    Matrix4x4 worldToLocal;
    Vector3 lo;
    Vector3 hi;
    Bounds world;
};

[[nodiscard]] bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

[[nodiscard]] std::array<Vector3, 8> BoxCorners(const Matrix4x4& localToWorld, Vector3 lo, Vector3 hi) {
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the side on each axis: corner 5 is binary 101, so high x, low y,
        // high z. The face table in AddBox relies on this numbering.
        const Vector3 local{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        corners[static_cast<size_t>(i)] = localToWorld.MultiplyPoint3x4(local);
    }
    return corners;
}

void AddMesh(TriangleSoup& soup, const Transform& transform, const Mesh& mesh) {
    const Matrix4x4 toWorld = transform.localToWorldMatrix();
    // Taken before the vertices go in, since a mesh numbers its vertices from 0: with 4 already in
    // the soup, index 2 becomes 6.
    const int base = soup.vertexCount();
    for (const Vector3& v : mesh.vertices()) soup.AddVertex(toWorld.MultiplyPoint3x4(v));
    for (uint32_t index : mesh.triangles()) soup.tris.push_back(base + static_cast<int>(index));
}

// The twelve triangles of a box, each wound so that Recast sees its normal pointing out.
void AddBox(TriangleSoup& soup, const Matrix4x4& localToWorld, Vector3 lo, Vector3 hi) {
    const std::array<Vector3, 8> c = BoxCorners(localToWorld, lo, hi);
    const Vector3 middle = localToWorld.MultiplyPoint3x4((lo + hi) * 0.5f);
    // Corner indices of each face as a loop round its edge (bit 0 x, bit 1 y, bit 2 z).
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    const int base = soup.vertexCount();
    for (const Vector3& v : c) soup.AddVertex(v);
    for (const auto& face : kFaces) {
        Vector3 faceCentre{};
        for (int k : face) faceCentre += c[static_cast<size_t>(k)] * 0.25f;
        for (int half = 0; half < 2; ++half) {
            int a = face[0];
            int b = face[half + 1];
            int d = face[half + 2];
            const Vector3 normal = Vector3::Cross(c[static_cast<size_t>(b)] - c[static_cast<size_t>(a)],
                                                  c[static_cast<size_t>(d)] - c[static_cast<size_t>(a)]);
            // Judged from the transformed corners, so a mirroring scale, which reverses the
            // winding, is put right as well.
            if (Vector3::Dot(normal, faceCentre - middle) < 0.0f) std::swap(b, d);
            soup.tris.insert(soup.tris.end(), {base + a, base + b, base + d});
        }
    }
}

// Keeps the box in local space, where a turned box is still aligned with the axes. The world
// bounds are larger for a turned box and serve to pick the columns worth testing and the top of
// the field.
void AddSolid(std::vector<SolidBox>& solids, const Transform& transform, Vector3 center, Vector3 size) {
    const Matrix4x4 toWorld = transform.localToWorldMatrix();
    SolidBox box{toWorld.inverse(), center - size * 0.5f, center + size * 0.5f, {}};
    const std::array<Vector3, 8> corners = BoxCorners(toWorld, box.lo, box.hi);
    box.world = Bounds(corners[0], {});
    for (const Vector3& v : corners) box.world.Encapsulate(v);
    solids.push_back(box);
}

// Where the vertical line through (x, z) is inside the box: a slab test in the box's own space.
// World y along the line is the line's parameter, since the map to local space is affine.
[[nodiscard]] bool VerticalSpan(const SolidBox& box, float x, float z, float& yLow, float& yHigh) {
    const Vector3 p = box.worldToLocal.MultiplyPoint3x4({x, 0.0f, z});
    const Vector3 d = box.worldToLocal.MultiplyVector(Vector3::up());
    float tLow = -1e30f;
    float tHigh = 1e30f;
    for (int axis = 0; axis < 3; ++axis) {
        // The line runs along this pair of faces and does not cross them, so it is between them
        // for its whole length or misses the box.
        if (std::fabs(d[axis]) < 1e-9f) {
            if (p[axis] < box.lo[axis] || p[axis] > box.hi[axis]) return false;
            continue;
        }
        float t1 = (box.lo[axis] - p[axis]) / d[axis];
        float t2 = (box.hi[axis] - p[axis]) / d[axis];
        if (t1 > t2) std::swap(t1, t2);
        tLow = std::max(tLow, t1);
        tHigh = std::min(tHigh, t2);
    }
    // The line is inside just where the ranges of the three axes overlap. An upright box from
    // height 0.5 to 2.5 gives those two values back.
    if (tLow > tHigh) return false;
    yLow = tLow;
    yHigh = tHigh;
    return true;
}

struct SceneGeometry {
    TriangleSoup walkable;
    std::vector<SolidBox> solids;
};

[[nodiscard]] std::string Describe(const SceneObject& object) { return "'" + object.name() + "'"; }

void CollectSource(const NavMeshSource& source, SceneGeometry& geometry) {
    const SceneObject& object = source.gameObject();
    const MeshFilter* filter = object.GetComponent<MeshFilter>();
    const Mesh* mesh = filter != nullptr ? filter->sharedMesh().get() : nullptr;
    const BoxCollider* box = object.GetComponent<BoxCollider>();
    if (mesh != nullptr) {
        // Done before either kind is handled, so a bad mesh drops the object even if its
        // BoxCollider would have been used. One NaN can spoil the bounds and the grid size
        // computed from them.
        for (const Vector3& v : mesh->vertices()) {
            if (!IsFinite(v)) {
                Log::Error("NavMesh: the mesh of " + Describe(object) +
                           " has a vertex that is not a number; it is left out");
                return;
            }
        }
    }
    const Transform& transform = object.transform();
    if (source.kind() == NavMeshSource::Kind::Walkable) {
        // Ground prefers the mesh, which follows the real surface; obstacles below prefer the
        // collider.
        if (mesh != nullptr && !mesh->triangles().empty()) {
            AddMesh(geometry.walkable, transform, *mesh);
        } else if (box != nullptr) {
            AddBox(geometry.walkable, transform.localToWorldMatrix(), box->center() - box->size() * 0.5f,
                   box->center() + box->size() * 0.5f);
        } else {
            Log::Error("NavMesh: walkable source " + Describe(object) +
                       " has neither a mesh with triangles nor a BoxCollider");
        }
        return;
    }
    if (box != nullptr) {
        AddSolid(geometry.solids, transform, box->center(), box->size());
    } else if (mesh != nullptr && mesh->vertexCount() > 0) {
        // The mesh counts as its local bounding box, so openings in it are blocked too.
        AddSolid(geometry.solids, transform, mesh->bounds().center, mesh->bounds().size);
    } else {
        Log::Error("NavMesh: obstacle " + Describe(object) + " has neither a BoxCollider nor a mesh");
    }
}

[[nodiscard]] SceneGeometry CollectScene(Scene& scene) {
    SceneGeometry geometry;
    for (SceneObject* root : scene.GetRootGameObjects()) {
        for (const NavMeshSource* source : root->GetComponentsInChildren<NavMeshSource>(false)) {
            if (source->enabled()) CollectSource(*source, geometry);
        }
    }
    return geometry;
}

void RasterizeSolids(rcContext& ctx, rcHeightfield& hf, const std::vector<SolidBox>& solids) {
    for (const SolidBox& box : solids) {
        const Vector3 lo = box.world.min();
        const Vector3 hi = box.world.max();
        // Turns the world bounds into a range of cells and cuts it to the grid; a box wholly
        // outside leaves an empty range. With cells of 0.25 and a field starting at 0, 1.1 to 1.6
        // covers cells 4 to 6. hf.height counts cells along z, not upwards.
        const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - hf.bmin[0]) / hf.cs)));
        const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((hi.x - hf.bmin[0]) / hf.cs)));
        const int z0 = std::max(0, static_cast<int>(std::floor((lo.z - hf.bmin[2]) / hf.cs)));
        const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((hi.z - hf.bmin[2]) / hf.cs)));
        for (int iz = z0; iz <= z1; ++iz) {
            for (int ix = x0; ix <= x1; ++ix) {
                const float x = hf.bmin[0] + (static_cast<float>(ix) + 0.5f) * hf.cs;
                const float z = hf.bmin[2] + (static_cast<float>(iz) + 0.5f) * hf.cs;
                float yLow = 0.0f;
                float yHigh = 0.0f;
                if (!VerticalSpan(box, x, z, yLow, yHigh)) continue;
                int smin = static_cast<int>(std::floor((yLow - hf.bmin[1]) / hf.ch));
                int smax = static_cast<int>(std::ceil((yHigh - hf.bmin[1]) / hf.ch));
                if (smax < 0) continue;
                // The span keeps within what Recast can store and is at least one cell thick: a
                // flat box exactly 5 cells up gives 5 and 5, and the top is raised to 6.
                smin = std::clamp(smin, 0, RC_SPAN_MAX_HEIGHT - 1);
                smax = std::clamp(smax, smin + 1, RC_SPAN_MAX_HEIGHT);
                // A merge threshold of 0: where the box meets the ground the merged span keeps the
                // box's blocked area, however low the box is.
                rcAddSpan(&ctx, hf, ix, iz, static_cast<unsigned short>(smin),
                          static_cast<unsigned short>(smax), RC_NULL_AREA, 0);
            }
        }
    }
}

// Carries the matching Recast free function in its type, so each early return in BuildFrom
// releases what was allocated before it.
template <class T, void (*Free)(T*)>
struct RecastFree {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using CompactPtr =
    std::unique_ptr<rcCompactHeightfield, RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// The Recast pipeline for one tile covering all the walkable geometry; nullptr after an error.
[[nodiscard]] std::unique_ptr<BuiltMesh> BuildFrom(const SceneGeometry& geometry, const std::string& where) {
    BuildContext ctx;
    const TriangleSoup& soup = geometry.walkable;
    const Vector3 lo = soup.bounds.min();
    const Vector3 hi = soup.bounds.max();
    const float extent = std::max(hi.x - lo.x, hi.z - lo.z);
    // Ground 4096 units long needs cells of at least 2 units to stay within 2048 a side.
    const float cs = std::max(NavMesh::kCellSize, extent / static_cast<float>(kMaxCellsPerSide));
    const float ch = NavMesh::kCellHeight;
    // Height and radius round up and climb rounds down, so the mesh errs towards less room than
    // the agent could use. With cells 0.25 high, a height of 1.6 takes 7 cells, because 6 reach
    // just 1.5.
    const int walkableHeight = static_cast<int>(std::ceil(NavMesh::kAgentHeight / ch));
    const int walkableClimb = static_cast<int>(std::floor(NavMesh::kAgentClimb / ch));
    const int walkableRadius = static_cast<int>(std::ceil(NavMesh::kAgentRadius / cs));

    // Obstacles may stand higher than the ground: the field reaches up to the tallest of them.
    float top = hi.y;
    for (const SolidBox& box : geometry.solids) top = std::max(top, box.world.max().y);
    // A span's top is its cell's ceiling, up to one cell height above the surface. The field starts
    // half a cell below the lowest ground and the finished mesh is lowered half a cell, so heights
    // are within half a cell and ground at that lowest level comes out exact.
    const float lift = ch * 0.5f;
    // x and z come from the ground alone, so the parts of obstacles beyond it fall off the grid.
    const float bmin[3] = {lo.x, lo.y - lift, lo.z};
    const float bmax[3] = {hi.x, top + NavMesh::kAgentHeight, hi.z};
    int width = 0;
    int height = 0;
    rcCalcGridSize(bmin, bmax, cs, &width, &height);
    width = std::max(width, 1);
    height = std::max(height, 1);

    HeightfieldPtr hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, width, height, bmin, bmax, cs, ch)) {
        Log::Error("NavMesh: no room for the height field of " + where);
        return nullptr;
    }
    // Triangles start as blocked and Recast marks the flat enough ones. The rest are still drawn
    // into the field, so steep slopes and walls stand in the way instead of vanishing.
    std::vector<unsigned char> areas(static_cast<size_t>(soup.triangleCount()), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, NavMesh::kMaxSlopeDegrees, soup.verts.data(), soup.vertexCount(),
                            soup.tris.data(), soup.triangleCount(), areas.data());
    if (std::none_of(areas.begin(), areas.end(), [](unsigned char a) { return a != RC_NULL_AREA; })) {
        Log::Error("NavMesh: no walkable triangle in " + where +
                   " (ground must face up, clockwise seen from above, and be no steeper than 45 degrees)");
        return nullptr;
    }
    // Ground first, obstacles after: a span merged later keeps the area of whichever is on top.
    if (!Succeeded([&] {
            return rcRasterizeTriangles(&ctx, soup.verts.data(), soup.vertexCount(), soup.tris.data(),
                                        areas.data(), soup.triangleCount(), *hf, walkableClimb);
        })) {
        return nullptr;
    }
    // Obstacles must be in before the filters run, because these judge headroom and ledges from
    // the finished columns.
    RasterizeSolids(ctx, *hf, geometry.solids);
    // This filter can open a blocked span that is a small step above a walkable one; the next two
    // just close spans, so it goes first.
    rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *hf);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *hf, *chf)) return nullptr;
    // The compact field holds what the later steps need, so the full one is released early.
    hf.reset();
    // Shrinks the ground by the agent's radius, so a path on the mesh is one for the agent's
    // centre.
    if (!rcErodeWalkableArea(&ctx, walkableRadius, *chf)) return nullptr;
    // The regions below grow from these distances, so they must be computed after the erosion and
    // before the regions.
    if (!rcBuildDistanceField(&ctx, *chf)) return nullptr;
    // Islands under 8 × 8 cells are dropped; regions under 20 × 20 merge into a neighbour.
    if (!rcBuildRegions(&ctx, *chf, 0, 8 * 8, 20 * 20)) return nullptr;
    ContoursPtr contours(rcAllocContourSet());
    // The longest edge is given in cells: 12 units are 48 cells of 0.25.
    if (!contours || !rcBuildContours(&ctx, *chf, 1.3f, static_cast<int>(12.0f / cs), *contours)) {
        return nullptr;
    }
    PolyMeshPtr poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, DT_VERTS_PER_POLYGON, *poly)) return nullptr;
    DetailPtr detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cs * 6.0f, ch, *detail)) return nullptr;
    if (poly->npolys == 0) {
        Log::Error("NavMesh: nothing of " + where + " is walkable for an agent of radius 0.3 and height 1.6");
        return nullptr;
    }
    for (int i = 0; i < poly->npolys; ++i) {
        // Recast leaves the flags to the caller; without this step, the filter would refuse every
        // polygon.
        poly->flags[i] = poly->areas[i] != RC_NULL_AREA ? kWalkableFlag : 0;
    }

    // Detail vertices are world positions and are lowered here one by one. The polygon vertices
    // are whole cells counted from bmin, so lowering params.bmin below moves them; both must shift
    // by the same lift.
    for (int i = 0; i < detail->nverts; ++i) detail->verts[i * 3 + 1] -= lift;

    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = NavMesh::kAgentHeight;
    params.walkableRadius = NavMesh::kAgentRadius;
    params.walkableClimb = NavMesh::kAgentClimb;
    std::copy(poly->bmin, poly->bmin + 3, params.bmin);
    std::copy(poly->bmax, poly->bmax + 3, params.bmax);
    params.bmin[1] -= lift;
    params.bmax[1] -= lift;
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Error("NavMesh: Detour refused the polygons of " + where + " (too many vertices?)");
        return nullptr;
    }
    auto built = std::make_unique<BuiltMesh>();
    built->mesh = dtAllocNavMesh();
    // The flag makes the mesh own `data` once init succeeds. A failed init has not taken it, so it
    // is freed here.
    if (built->mesh == nullptr || dtStatusFailed(built->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Log::Error("NavMesh: Detour could not take the mesh of " + where);
        return nullptr;
    }
    built->query = dtAllocNavMeshQuery();
    if (built->query == nullptr || dtStatusFailed(built->query->init(built->mesh, kQueryNodes))) {
        Log::Error("NavMesh: no room for the path search of " + where);
        return nullptr;
    }
    return built;
}

[[nodiscard]] dtPolyRef Nearest(const dtNavMeshQuery& query, Vector3 point, Vector3 halfExtents,
                                Vector3& onMesh) {
    const float centre[3] = {point.x, point.y, point.z};
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    float nearest[3] = {};
    dtPolyRef ref = 0;
    // A search that finds nothing still succeeds and leaves ref at 0, so both are checked. onMesh
    // is written just on a hit.
    if (dtStatusFailed(query.findNearestPoly(centre, extents, &State().filter, &ref, nearest)) || ref == 0) {
        return 0;
    }
    onMesh = {nearest[0], nearest[1], nearest[2]};
    return ref;
}

}  // namespace

bool NavMesh::Build() {
    Engine* engine = Engine::Current();
    if (engine == nullptr) {
        Log::Error("NavMesh: no engine is running, so there is no scene to build from");
        return false;
    }
    MeshState& state = State();
    // The old mesh goes first and the serial is stored before the outcome is known. A failure
    // therefore leaves this scene marked as tried, and Query does not try again.
    state.built.reset();
    state.sceneSerial = engine->activeSceneSerial();
    ++state.generation;
    Scene& scene = engine->activeScene();
    const std::string where = "scene '" + scene.name() + "'";
    const SceneGeometry geometry = CollectScene(scene);
    if (geometry.walkable.triangleCount() == 0) {
        Log::Error("NavMesh: " + where + " has no walkable NavMeshSource; agents stay where they are");
        return false;
    }
    state.built = BuildFrom(geometry, where);
    if (!state.built) {
        Log::Error("NavMesh: building the mesh of " + where + " failed; agents stay where they are");
        return false;
    }
    return true;
}

bool NavMesh::isBuilt() {
    const Engine* engine = Engine::Current();
    const MeshState& state = State();
    return engine != nullptr && state.built && state.sceneSerial == engine->activeSceneSerial();
}

// The pointer belongs to the state and lasts until the next Build, which a scene change can
// trigger from inside this call.
dtNavMeshQuery* NavMesh::Query() {
    const Engine* engine = Engine::Current();
    if (engine == nullptr) return nullptr;
    MeshState& state = State();
    // One try per scene load: a failed build is not repeated every frame.
    if (state.sceneSerial != engine->activeSceneSerial()) Build();
    return state.built ? state.built->query : nullptr;
}

const dtQueryFilter& NavMesh::Filter() { return State().filter; }

uint64_t NavMesh::generation() { return State().generation; }

bool NavMesh::SamplePosition(Vector3 point, float maxDistance, Vector3& out) {
    const dtNavMeshQuery* query = Query();
    // Written as a negation so that NaN is refused along with negative distances.
    if (query == nullptr || !(maxDistance >= 0.0f) || !IsFinite(point)) return false;
    Vector3 onMesh;
    // With a maxDistance of 1, a hit 0.9 away along both x and z is inside the box but 1.27 from
    // the point, and the check below rejects it.
    if (Nearest(*query, point, {maxDistance, maxDistance, maxDistance}, onMesh) == 0) return false;
    // The search is a box; the answer must lie within the sphere.
    if (Vector3::Distance(point, onMesh) > maxDistance) return false;
    out = onMesh;
    return true;
}

// Returns true just when the path gets to the goal's polygon. When the goal is cut off it returns
// false but still fills `corners` with the part of the way that was found; after other failures
// the list is empty.
bool NavMesh::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) {
    corners.clear();
    const dtNavMeshQuery* query = Query();
    if (query == nullptr || !IsFinite(from) || !IsFinite(to)) return false;
    Vector3 start;
    Vector3 end;
    const dtPolyRef startRef = Nearest(*query, from, kSnapExtents, start);
    const dtPolyRef endRef = Nearest(*query, to, kSnapExtents, end);
    if (startRef == 0 || endRef == 0) return false;
    const float startPos[3] = {start.x, start.y, start.z};
    float endPos[3] = {end.x, end.y, end.z};
    std::array<dtPolyRef, kMaxPathPolys> polys{};
    int polyCount = 0;
    const dtQueryFilter& filter = State().filter;
    if (dtStatusFailed(query->findPath(startRef, endRef, startPos, endPos, &filter, polys.data(), &polyCount,
                                       kMaxPathPolys)) ||
        polyCount == 0) {
        return false;
    }
    const bool reached = polys[static_cast<size_t>(polyCount - 1)] == endRef;
    if (!reached) {
        float closest[3] = {};
        // Without a full route the path ends at a polygon other than the goal's, so the end point
        // is pulled onto that polygon.
        query->closestPointOnPoly(polys[static_cast<size_t>(polyCount - 1)], endPos, closest, nullptr);
        std::copy(closest, closest + 3, endPos);
    }
    std::array<float, kMaxPathCorners * 3> points{};
    int pointCount = 0;
    if (dtStatusFailed(query->findStraightPath(startPos, endPos, polys.data(), polyCount, points.data(),
                                               nullptr, nullptr, &pointCount, kMaxPathCorners))) {
        return false;
    }
    // The list begins with the snapped start and not with the first turn.
    for (int i = 0; i < pointCount; ++i) {
        const size_t k = static_cast<size_t>(i) * 3;
        corners.push_back({points[k], points[k + 1], points[k + 2]});
    }
    return reached;
}

}  // namespace Platform
