#include "platform/navigation/NavMeshAgent.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>
#include <DetourStatus.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace Platform {
namespace {

constexpr int kMaxCorners = 16;
constexpr int kMaxPathPolys = 256;
// Closer than this to the end of its path (beyond the stopping distance) the agent has arrived.
constexpr float kArrivalSlack = 1e-3f;
// The object moved farther than this since the agent put it down: someone else placed it.
constexpr float kMovedBySomeoneElse = 1e-3f;
// A destination this close to the current one is the same: no new plan.
constexpr float kSameTarget = 1e-4f;
constexpr float kDegreesPerRadian = 57.29578f;

[[nodiscard]] Vector3 ToVector(const float* p) { return {p[0], p[1], p[2]}; }
[[nodiscard]] std::array<float, 3> ToArray(Vector3 v) { return {v.x, v.y, v.z}; }
[[nodiscard]] bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// Detour's corridor and the buffers a frame reuses, so that following a path allocates nothing.
struct NavMeshAgent::PathState {
    PathState() { corridor.init(kMaxPathPolys); }

    [[nodiscard]] Vector3 corner(int i) const { return ToVector(&corners[static_cast<size_t>(i) * 3]); }

    dtPathCorridor corridor;
    std::array<float, kMaxCorners * 3> corners{};
    std::array<unsigned char, kMaxCorners> cornerFlags{};
    std::array<dtPolyRef, kMaxCorners> cornerPolys{};
    std::array<dtPolyRef, kMaxPathPolys> polys{};
    int cornerCount = 0;
};

struct NavMeshAgent::PathStore {
    std::vector<std::unique_ptr<PathState>> spare;
    size_t made = 0;  // states in agents or spare
};

NavMeshAgent::PathStore& NavMeshAgent::Paths() {
    static PathStore store;
    return store;
}

NavMeshAgent::NavMeshAgent() {
    PathStore& store = Paths();
    if (store.spare.empty()) {
        m_path = std::make_unique<PathState>();
        // Room to keep every state made, taken now: a destroy then never allocates.
        store.spare.reserve(++store.made);
        return;
    }
    m_path = std::move(store.spare.back());
    store.spare.pop_back();
    // Placing the agent resets the corridor; the corners are read anew before they are used.
    m_path->cornerCount = 0;
}

NavMeshAgent::~NavMeshAgent() {
    // Within the room reserved when the state was made.
    if (m_path != nullptr) Paths().spare.push_back(std::move(m_path));
}

void NavMeshAgent::Refuse(const char* what, float value) const {
    Log::Error("NavMeshAgent on '" + gameObject().name() + "': " + what + " " + std::to_string(value) +
               " is refused; it must be 0 or more");
}

void NavMeshAgent::speed(float value) {
    if (!(value >= 0.0f)) return Refuse("speed", value);
    m_speed = value;
}

void NavMeshAgent::angularSpeed(float value) {
    if (!(value >= 0.0f)) return Refuse("angular speed", value);
    m_angularSpeed = value;
}

void NavMeshAgent::acceleration(float value) {
    if (!(value >= 0.0f)) return Refuse("acceleration", value);
    m_acceleration = value;
}

void NavMeshAgent::stoppingDistance(float value) {
    if (!(value >= 0.0f)) return Refuse("stopping distance", value);
    m_stoppingDistance = value;
}

void NavMeshAgent::radius(float value) {
    if (!(value >= 0.0f)) return Refuse("radius", value);
    m_radius = value;
}

void NavMeshAgent::height(float value) {
    if (!(value >= 0.0f)) return Refuse("height", value);
    m_height = value;
}

void NavMeshAgent::Start() { EnsurePlaced(); }

void NavMeshAgent::Update() {
    if (!EnsurePlaced()) {
        m_velocity = {};
        return;
    }
    const float dt = Time::deltaTime();
    if (!m_hasPath || m_isStopped || m_speed <= 0.0f || dt <= 0.0f) {
        m_velocity = {};
        m_currentSpeed = 0.0f;
        return;
    }
    Advance(dt);
}

bool NavMeshAgent::EnsurePlaced() {
    if (NavMesh::Query() == nullptr) {
        m_placed = false;
        return false;
    }
    if (m_meshGeneration != NavMesh::generation()) m_placed = false;
    const Vector3 here = transform().position();
    if (m_placed && (here - m_placedPosition).sqrMagnitude() > kMovedBySomeoneElse * kMovedBySomeoneElse) {
        m_placed = false;
    }
    if (m_placed) return true;
    if (!PlaceAt(here)) return false;
    if (m_hasPath) Plan();
    return true;
}

bool NavMeshAgent::PlaceAt(Vector3 position) {
    dtNavMeshQuery* query = NavMesh::Query();
    if (query == nullptr) return false;
    const std::array<float, 3> centre = ToArray(position);
    const std::array<float, 3> extents = ToArray(NavMesh::kSnapExtents);
    std::array<float, 3> nearest{};
    dtPolyRef ref = 0;
    if (dtStatusFailed(query->findNearestPoly(centre.data(), extents.data(), &NavMesh::Filter(), &ref,
                                              nearest.data())) ||
        ref == 0) {
        // Once per stay off the mesh: an agent left there would otherwise log every frame.
        if (!m_reportedOffMesh) {
            Log::Error("NavMeshAgent on '" + gameObject().name() + "': (" + std::to_string(position.x) +
                       ", " + std::to_string(position.y) + ", " + std::to_string(position.z) +
                       ") is not on the navigation mesh; the agent stays where it is");
            m_reportedOffMesh = true;
        }
        return false;
    }
    m_reportedOffMesh = false;
    m_path->corridor.reset(ref, nearest.data());
    m_meshGeneration = NavMesh::generation();
    m_placed = true;
    m_placedPosition = ToVector(nearest.data());
    transform().position(m_placedPosition);
    m_placedPosition = transform().position();
    return true;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!IsFinite(target)) {
        Log::Error("NavMeshAgent on '" + gameObject().name() +
                   "': a destination that is not a number is refused");
        return false;
    }
    if (!EnsurePlaced()) return false;
    if (m_hasPath && (target - m_requested).sqrMagnitude() < kSameTarget * kSameTarget) return true;
    m_requested = target;
    return Plan();
}

bool NavMeshAgent::Plan() {
    dtNavMeshQuery* query = NavMesh::Query();
    if (query == nullptr || !m_placed) {
        ResetPath();
        return false;
    }
    PathState& p = *m_path;
    const dtQueryFilter& filter = NavMesh::Filter();
    const std::array<float, 3> centre = ToArray(m_requested);
    const std::array<float, 3> extents = ToArray(NavMesh::kSnapExtents);
    std::array<float, 3> end{};
    dtPolyRef endRef = 0;
    if (dtStatusFailed(query->findNearestPoly(centre.data(), extents.data(), &filter, &endRef, end.data())) ||
        endRef == 0) {
        ResetPath();
        return false;
    }
    int count = 0;
    if (dtStatusFailed(query->findPath(p.corridor.getFirstPoly(), endRef, p.corridor.getPos(), end.data(),
                                       &filter, p.polys.data(), &count, kMaxPathPolys)) ||
        count == 0) {
        ResetPath();
        return false;
    }
    // Out of reach: head for the reachable point nearest to it.
    const dtPolyRef last = p.polys[static_cast<size_t>(count - 1)];
    if (last != endRef) query->closestPointOnPoly(last, end.data(), end.data(), nullptr);
    p.corridor.setCorridor(end.data(), p.polys.data(), count);
    m_hasPath = true;
    ReadCorners();
    return true;
}

void NavMeshAgent::ResetPath() {
    if (m_placed) m_path->corridor.reset(m_path->corridor.getFirstPoly(), m_path->corridor.getPos());
    m_hasPath = false;
    m_velocity = {};
    m_currentSpeed = 0.0f;
    m_remainingDistance = 0.0f;
}

int NavMeshAgent::ReadCorners() {
    PathState& p = *m_path;
    p.cornerCount = p.corridor.findCorners(p.corners.data(), p.cornerFlags.data(), p.cornerPolys.data(),
                                           kMaxCorners, NavMesh::Query(), &NavMesh::Filter());
    Vector3 from = ToVector(p.corridor.getPos());
    float sum = 0.0f;
    for (int i = 0; i < p.cornerCount; ++i) {
        sum += Vector3::Distance(from, p.corner(i));
        from = p.corner(i);
    }
    // Only the first corners are read: past them the rest is counted as the straight line.
    const bool endInSight = p.cornerCount > 0 && (p.cornerFlags[static_cast<size_t>(p.cornerCount - 1)] &
                                                  DT_STRAIGHTPATH_END) != 0;
    if (p.cornerCount > 0 && !endInSight) sum += Vector3::Distance(from, ToVector(p.corridor.getTarget()));
    m_remainingDistance = sum;
    return p.cornerCount;
}

void NavMeshAgent::Advance(float dt) {
    PathState& p = *m_path;
    int count = ReadCorners();
    auto endInSight = [&p](int n) {
        return n == 0 || (p.cornerFlags[static_cast<size_t>(n - 1)] & DT_STRAIGHTPATH_END) != 0;
    };
    if (count == 0 || (endInSight(count) && m_remainingDistance <= m_stoppingDistance + kArrivalSlack)) {
        Arrive();
        return;
    }
    // Speed up toward the top speed, and brake so as to come to rest where the path ends.
    const float toStop = m_remainingDistance - m_stoppingDistance;
    float limit = m_speed;
    if (endInSight(count) && m_acceleration > 0.0f)
        limit = std::min(limit, std::sqrt(2.0f * m_acceleration * toStop));
    m_currentSpeed = m_acceleration > 0.0f ? std::min(limit, m_currentSpeed + m_acceleration * dt) : limit;

    // The point this far along the corners; the corridor slides along the mesh's edge toward it,
    // so the agent cannot leave the mesh even where the step cuts a corner.
    const Vector3 here = ToVector(p.corridor.getPos());
    float left = std::min(m_currentSpeed * dt, toStop);
    Vector3 from = here;
    Vector3 aim = here;
    for (int i = 0; i < count && left > 0.0f; ++i) {
        const Vector3 corner = p.corner(i);
        const float length = Vector3::Distance(from, corner);
        if (length >= left) {
            aim = from + (corner - from) * (left / length);
            break;
        }
        left -= length;
        from = corner;
        aim = corner;
    }
    const std::array<float, 3> target = ToArray(aim);
    p.corridor.movePosition(target.data(), NavMesh::Query(), &NavMesh::Filter());
    const Vector3 moved = ToVector(p.corridor.getPos());
    m_velocity = (moved - here) / dt;
    transform().position(moved);
    m_placedPosition = transform().position();
    FaceTowards(moved - here, dt);

    count = ReadCorners();
    if (count == 0 || (endInSight(count) && m_remainingDistance <= m_stoppingDistance + kArrivalSlack))
        Arrive();
}

void NavMeshAgent::FaceTowards(Vector3 direction, float dt) {
    if (direction.x * direction.x + direction.z * direction.z < 1e-12f) return;
    // A positive yaw turns +z toward +x, so a heading (x, z) has the yaw atan2(x, z).
    const float wanted = std::atan2(direction.x, direction.z) * kDegreesPerRadian;
    const float current = transform().eulerAngles().y;
    const float turn = std::remainder(wanted - current, 360.0f);
    const float maxTurn = m_angularSpeed * dt;
    transform().rotation(Quaternion::Euler(0.0f, current + std::clamp(turn, -maxTurn, maxTurn), 0.0f));
}

void NavMeshAgent::Arrive() {
    m_hasPath = false;
    m_velocity = {};
    m_currentSpeed = 0.0f;
    m_remainingDistance = 0.0f;
}

Vector3 NavMeshAgent::destination() const {
    return m_placed ? ToVector(m_path->corridor.getTarget()) : transform().position();
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!IsFinite(position)) {
        Log::Error("NavMeshAgent on '" + gameObject().name() +
                   "': a warp to a point that is not a number is refused");
        return false;
    }
    if (!PlaceAt(position)) return false;
    m_velocity = {};
    m_currentSpeed = 0.0f;
    if (m_hasPath) Plan();
    return true;
}

}  // namespace Platform
