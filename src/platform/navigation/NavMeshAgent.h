#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>

namespace Platform {

// Moves its object over the scene's navigation mesh (NavMesh) toward a destination, round the
// obstacles, and turns it to face where it goes (yaw only). The object stands on the mesh: its
// world y is the mesh height under it. The agent takes its place on the mesh at its object's
// position before its first frame (Start), and again whenever something else moves the object;
// removing the agent leaves the object where it is. Without a mesh the agent stays put.
//
// Speeds are world units (or degrees) per second of game time; negative values are refused with
// an error. The mesh is built for one agent size (NavMesh::kAgentRadius, kAgentHeight): radius and
// height are kept for callers to read and change nothing.
class NavMeshAgent final : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    // Top speed; 0 holds the agent still where it is (its path stays).
    [[nodiscard]] float speed() const { return m_speed; }
    void speed(float value);
    // Degrees per second the object turns toward its direction of travel.
    [[nodiscard]] float angularSpeed() const { return m_angularSpeed; }
    void angularSpeed(float value);
    // Units per second² of speeding up, and of braking for the end of the path; 0 means at once.
    [[nodiscard]] float acceleration() const { return m_acceleration; }
    void acceleration(float value);
    // The agent stops this far (along the path) short of its destination.
    [[nodiscard]] float stoppingDistance() const { return m_stoppingDistance; }
    void stoppingDistance(float value);
    [[nodiscard]] float radius() const { return m_radius; }
    void radius(float value);
    [[nodiscard]] float height() const { return m_height; }
    void height(float value);
    // A stopped agent keeps its path but does not move along it.
    [[nodiscard]] bool isStopped() const { return m_isStopped; }
    void isStopped(bool value) { m_isStopped = value; }

    // Plans a path to the mesh point nearest to `target` (within NavMesh::kSnapExtents). When the
    // point cannot be reached the path ends at the reachable point nearest to it. False, and no
    // path, when the agent or the target is off the mesh. Asking again for the same target keeps
    // the path without planning it again, so it is cheap every frame.
    bool SetDestination(Vector3 target);
    // The mesh point of the last destination (kept after arrival); the agent's own position before
    // the first one, after ResetPath, and while it is off the mesh.
    [[nodiscard]] Vector3 destination() const;
    // True from a successful SetDestination until the agent arrives or the path is reset.
    [[nodiscard]] bool hasPath() const { return m_hasPath; }
    // Along the path, world units; 0 without a path.
    [[nodiscard]] float remainingDistance() const { return m_hasPath ? m_remainingDistance : 0.0f; }
    // World units per second over the last frame.
    [[nodiscard]] Vector3 velocity() const { return m_velocity; }
    [[nodiscard]] bool isOnNavMesh() const { return m_placed; }
    // Puts the agent (and its object) on the mesh point nearest to `position`; a path is planned
    // again from there. False, with the agent left as it was, when the point is off the mesh.
    bool Warp(Vector3 position);
    void ResetPath();

    void Start() override;
    void Update() override;

private:
    struct PathState;
    // The states of destroyed agents, each with the corridor it allocated, taken by the next
    // agents made: an agent replaced every few seconds allocates nothing. It keeps no more than the
    // most agents alive at once.
    struct PathStore;
    static PathStore& Paths();

    // Takes the agent onto the mesh when it is not there yet: first use, a rebuilt mesh, or an
    // object moved by someone else. False without a mesh under it.
    bool EnsurePlaced();
    bool PlaceAt(Vector3 position);
    bool Plan();
    // Reads the corners ahead into the state's buffer and sums the remaining distance; their count.
    int ReadCorners();
    void Advance(float dt);
    void FaceTowards(Vector3 direction, float dt);
    void Arrive();
    void Refuse(const char* what, float value) const;

    std::unique_ptr<PathState> m_path;
    float m_speed = 3.5f;
    float m_angularSpeed = 120.0f;
    float m_acceleration = 8.0f;
    float m_stoppingDistance = 0.0f;
    float m_radius = 0.3f;
    float m_height = 1.6f;
    bool m_isStopped = false;

    bool m_placed = false;
    bool m_hasPath = false;
    bool m_reportedOffMesh = false;
    uint64_t m_meshGeneration = 0;
    Vector3 m_placedPosition{};  // where the agent last put its object
    Vector3 m_requested{};       // the target as asked for
    Vector3 m_velocity{};
    float m_currentSpeed = 0.0f;
    float m_remainingDistance = 0.0f;
};

}  // namespace Platform
