#pragma once

#include "platform/math/Vector3.h"

#include <cstdint>
#include <vector>

class dtNavMeshQuery;
class dtQueryFilter;

namespace Platform {

// The navigation mesh of the active scene, built with Recast from the scene's NavMeshSource
// components for one agent size: radius 0.3, height 1.6, steps up to 0.3, slopes up to 45°, on a
// 0.1 grid. It is built on first use in a scene (an agent's first frame, or a query here) and
// belongs to that scene: after a scene load the next use builds it again. Objects added or moved
// later in the same scene are seen only after an explicit Build().
class NavMesh {
public:
    NavMesh() = delete;

    // Agent size and grid the mesh is built for, world units.
    static constexpr float kAgentRadius = 0.3f;
    static constexpr float kAgentHeight = 1.6f;
    static constexpr float kAgentClimb = 0.3f;
    static constexpr float kMaxSlopeDegrees = 45.0f;
    static constexpr float kCellSize = 0.1f;
    static constexpr float kCellHeight = 0.05f;
    // How far (half a box, world units) a point may lie from the mesh and still be taken onto it by
    // an agent: its placement, Warp, a destination, a path end.
    static constexpr Vector3 kSnapExtents{1.0f, 2.0f, 1.0f};

    // Builds (again) for the active scene. False, with an error in the log, when the scene has no
    // usable walkable geometry; agents then stay where they are until a build succeeds.
    static bool Build();
    // Whether a mesh for the active scene stands; never builds.
    [[nodiscard]] static bool isBuilt();
    // The nearest point of the mesh no farther than maxDistance from `point`.
    [[nodiscard]] static bool SamplePosition(Vector3 point, float maxDistance, Vector3& out);
    // The corners of the shortest path, `from` and the end included. True when it reaches `to`;
    // false when either end is off the mesh (corners empty) or `to` cannot be reached (corners run
    // to the reachable point nearest to it).
    [[nodiscard]] static bool CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners);

private:
    friend class NavMeshAgent;

    // The query over the active scene's mesh, building it first when this scene has not tried yet;
    // nullptr without a mesh. Single-threaded: every agent shares it.
    [[nodiscard]] static dtNavMeshQuery* Query();
    [[nodiscard]] static const dtQueryFilter& Filter();
    // Changes with every build, so an agent knows its polygon references went stale.
    [[nodiscard]] static uint64_t generation();
};

}  // namespace Platform
