#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/math/Ray.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
namespace {

constexpr float kDt = 1.0f / 60.0f;
// The wall stands across the straight line from the start to the goal.
const Bounds kWall({0.0f, 1.0f, 0.0f}, {8.0f, 2.0f, 0.4f});
const Vector3 kStart{0.0f, 0.0f, -5.0f};
const Vector3 kGoal{0.0f, 0.0f, 5.0f};

// A square of ground `half` units each way from the origin at height y, wound clockwise seen from
// above (or the other way round when `upsideDown`).
std::shared_ptr<Mesh> GroundQuad(float half, float y, bool upsideDown = false) {
    auto mesh = std::make_shared<Mesh>("ground");
    mesh->vertices({{-half, y, -half}, {-half, y, half}, {half, y, half}, {half, y, -half}});
    if (upsideDown) {
        mesh->triangles({0, 2, 1, 0, 3, 2});
    } else {
        mesh->triangles({0, 1, 2, 0, 2, 3});
    }
    return mesh;
}

void AddGround(std::shared_ptr<Mesh> mesh) {
    SceneObject& ground = SceneObject::Create("Ground");
    ground.AddComponent<MeshFilter>().sharedMesh(std::move(mesh));
    ground.AddComponent<NavMeshSource>();
}

void AddWall(float yaw = 0.0f) {
    SceneObject& wall = SceneObject::Create("Wall");
    wall.transform().position(kWall.center);
    wall.transform().eulerAngles({0.0f, yaw, 0.0f});
    wall.AddComponent<BoxCollider>().size(kWall.size);
    wall.AddComponent<NavMeshSource>().kind(NavMeshSource::Kind::Obstacle);
}

void AddWalker(Vector3 at) {
    SceneObject& walker = SceneObject::Create("Walker");
    walker.transform().position(at);
    walker.AddComponent<NavMeshAgent>();
}

AppDefinition FieldApp() {
    AppDefinition app;
    app.firstScene = "Field";
    app.scenes.push_back({"Field", [] {
                              AddGround(GroundQuad(10.0f, 0.0f));
                              AddWall();
                              AddWalker(kStart);
                          }});
    // The same field two units higher: a mesh kept from "Field" would put the walker at y = 0.
    app.scenes.push_back({"Raised", [] {
                              AddGround(GroundQuad(10.0f, 2.0f));
                              AddWalker({0.0f, 2.0f, -5.0f});
                          }});
    for (const float yaw : {30.0f, 90.0f, 135.0f}) {
        app.scenes.push_back({"Turned" + std::to_string(static_cast<int>(yaw)), [yaw] {
                                  AddGround(GroundQuad(10.0f, 0.0f));
                                  AddWall(yaw);
                                  AddWalker(kStart);
                              }});
    }
    app.scenes.push_back({"Bare", [] { AddWalker(kStart); }});
    app.scenes.push_back({"UpsideDown", [] {
                              AddGround(GroundQuad(10.0f, 0.0f, true));
                              AddWalker(kStart);
                          }});
    app.scenes.push_back({"ObstacleOnly", [] {
                              AddWall();
                              AddWalker(kStart);
                          }});
    return app;
}

float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

float FlatDistanceToWall(Vector3 p) {
    const float dx = std::max(0.0f, std::fabs(p.x - kWall.center.x) - kWall.extents().x);
    const float dz = std::max(0.0f, std::fabs(p.z - kWall.center.z) - kWall.extents().z);
    return std::hypot(dx, dz);
}

class NavMeshAgentTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(app.booted()) << app.error(); }

    SceneObject& walker() { return *SceneObject::Find("Walker"); }
    NavMeshAgent* agent() { return walker().GetComponent<NavMeshAgent>(); }
    Vector3 position() { return walker().transform().position(); }

    // Steps until the walker is within `radius` of `aim` on the ground or `seconds` have passed,
    // keeping every position it took; the seconds it needed, or infinity.
    float WalkTo(Vector3 aim, float radius, float seconds, std::vector<Vector3>* trail = nullptr) {
        const float begin = Time::time();
        for (int frame = 0; frame < static_cast<int>(seconds / kDt); ++frame) {
            app.Step();
            if (trail != nullptr) trail->push_back(position());
            if (Flat(position(), aim) < radius) return Time::time() - begin;
        }
        return std::numeric_limits<float>::infinity();
    }

    HeadlessApp app{FieldApp()};
};

// The straight line runs into the wall; the agent must go round one of its ends (|x| > 4).
TEST_F(NavMeshAgentTest, WalksAroundTheWallToAGoalBehindIt) {
    agent()->speed(2.0f);
    ASSERT_TRUE(agent()->SetDestination(kGoal));
    EXPECT_TRUE(agent()->hasPath());
    // Round the wall's end and back is at least 2 · √(4.3² + 4.7²) ≈ 12.7 units.
    EXPECT_GT(agent()->remainingDistance(), 12.5f);
    EXPECT_LT(agent()->remainingDistance(), 14.0f);

    std::vector<Vector3> trail{position()};
    const float seconds = WalkTo(kGoal, 0.3f, 12.0f, &trail);
    ASSERT_LT(seconds, 8.0f) << "stuck at " << position().x << ", " << position().z;
    // Never faster than its speed: 12.7 units at 2 per second take over 6 seconds.
    EXPECT_GT(seconds, 6.0f);
    for (size_t i = 1; i < trail.size(); ++i) {
        const Vector3 a = trail[i - 1];
        const Vector3 b = trail[i];
        ASSERT_FALSE(kWall.Contains(b)) << "inside the wall at " << b.x << ", " << b.y << ", " << b.z;
        ASSERT_NEAR(b.y, 0.0f, 0.01f) << "off the ground at frame " << i;
        ASSERT_LE(Flat(a, b), 2.0f * kDt + 1e-4f) << "faster than its speed at frame " << i;
        if ((a.z < 0.0f) != (b.z < 0.0f)) {
            EXPECT_GT(std::fabs(a.x), kWall.extents().x) << "crossed the wall's line at x = " << a.x;
        }
    }
    // It comes to rest at the goal and gives the path up.
    app.StepSeconds(1.0);
    EXPECT_LT(Flat(position(), kGoal), 0.05f);
    EXPECT_FALSE(agent()->hasPath());
    EXPECT_FLOAT_EQ(agent()->remainingDistance(), 0.0f);
    EXPECT_FLOAT_EQ(agent()->velocity().magnitude(), 0.0f);
    // Sent back, the same destination is a new trip.
    ASSERT_TRUE(agent()->Warp(kStart));
    EXPECT_TRUE(agent()->SetDestination(kGoal));
    EXPECT_TRUE(agent()->hasPath());
}

struct HoldCase {
    const char* label;
    float speed;
    bool stopped;
};

TEST_F(NavMeshAgentTest, HoldsStillAtSpeedZeroOrWhenStoppedAndGoesOnAfter) {
    const HoldCase cases[] = {{"speed 0", 0.0f, false}, {"stopped", 2.0f, true}};
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(agent()->Warp(kStart));
        agent()->speed(c.speed);
        agent()->isStopped(c.stopped);
        ASSERT_TRUE(agent()->SetDestination(kGoal));
        const Vector3 before = position();
        app.StepSeconds(2.0);
        EXPECT_LT(Flat(position(), before), 1e-4f);
        EXPECT_TRUE(agent()->hasPath());
        EXPECT_FLOAT_EQ(agent()->velocity().magnitude(), 0.0f);
        // The path was kept: releasing the hold moves it on without a new destination.
        agent()->speed(2.0f);
        agent()->isStopped(false);
        app.StepSeconds(1.0);
        EXPECT_GT(Flat(position(), before), 1.0f);
    }
}

// The way a seated actor works: its agent goes, the object is put elsewhere, a new agent comes.
TEST_F(NavMeshAgentTest, ANewAgentAfterTheOldOneWasDestroyedSnapsOntoTheMeshAndWalks) {
    agent()->speed(2.0f);
    ASSERT_TRUE(agent()->SetDestination(kGoal));
    app.StepSeconds(1.0);
    SceneObject::Destroy(agent());
    app.Step();
    ASSERT_EQ(agent(), nullptr);
    const Vector3 left = position();
    app.StepSeconds(1.0);
    EXPECT_EQ(position(), left) << "the object moved on after its agent was destroyed";

    // Half a unit up, as on a seat: the new agent stands it on the ground below.
    walker().transform().position({3.0f, 0.5f, -6.0f});
    NavMeshAgent& fresh = walker().AddComponent<NavMeshAgent>();
    fresh.speed(2.0f);
    app.Step();
    EXPECT_NEAR(position().y, 0.0f, 0.01f);
    EXPECT_LT(Flat(position(), {3.0f, 0.0f, -6.0f}), 0.01f);
    ASSERT_TRUE(fresh.SetDestination(kGoal));
    EXPECT_LT(WalkTo(kGoal, 0.3f, 12.0f), 12.0f);
}

struct OffMeshCase {
    const char* label;
    Vector3 target;
    bool accepted;
    Vector3 restsAt;  // where the walker ends up, on the ground
};

TEST_F(NavMeshAgentTest, DestinationsOffTheMeshAreRefusedOrTakenToTheNearestPoint) {
    const OffMeshCase cases[] = {
        {"far away", {60.0f, 0.0f, 60.0f}, false, kStart},
        {"high above", {0.0f, 30.0f, -5.0f}, false, kStart},
        // The ground ends at 10, the mesh an agent's radius (0.3) before that.
        {"just past the edge", {10.5f, 0.0f, -5.0f}, true, {9.7f, 0.0f, -5.0f}},
    };
    for (const OffMeshCase& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(agent()->Warp(kStart));
        agent()->speed(3.0f);
        EXPECT_EQ(agent()->SetDestination(c.target), c.accepted);
        EXPECT_EQ(agent()->hasPath(), c.accepted);
        app.StepSeconds(5.0);
        EXPECT_LT(Flat(position(), c.restsAt), 0.15f) << position().x << ", " << position().z;
        EXPECT_FALSE(agent()->hasPath());
    }
}

struct HeadingCase {
    const char* label;
    Vector3 from;
    Vector3 to;
    float yaw;  // degrees, in [0, 360)
};

TEST_F(NavMeshAgentTest, TurnsToFaceTheWayItWalks) {
    // A positive yaw turns +z toward +x.
    const HeadingCase cases[] = {
        {"toward +x", {-6.0f, 0.0f, 5.0f}, {6.0f, 0.0f, 5.0f}, 90.0f},
        {"toward -x", {6.0f, 0.0f, 5.0f}, {-6.0f, 0.0f, 5.0f}, 270.0f},
        {"toward -z", {6.0f, 0.0f, 5.0f}, {6.0f, 0.0f, -5.0f}, 180.0f},
    };
    for (const HeadingCase& c : cases) {
        SCOPED_TRACE(c.label);
        walker().transform().eulerAngles({0.0f, 0.0f, 0.0f});
        ASSERT_TRUE(agent()->Warp(c.from));
        agent()->speed(2.0f);
        ASSERT_TRUE(agent()->SetDestination(c.to));
        // At 120 degrees a second even the half turn is done after 1.5 seconds.
        app.StepSeconds(2.0);
        ASSERT_TRUE(agent()->hasPath());
        const Vector3 heading = (c.to - c.from).normalized();
        EXPECT_GT(Vector3::Dot(agent()->velocity().normalized(), heading), 0.999f);
        EXPECT_GT(Vector3::Dot(walker().transform().forward(), heading), 0.999f);
        EXPECT_NEAR(walker().transform().eulerAngles().y, c.yaw, 0.5f);
    }
}

TEST_F(NavMeshAgentTest, QueriesSeeTheWallAndTheGround) {
    std::vector<Vector3> corners;
    ASSERT_TRUE(NavMesh::CalculatePath(kStart, kGoal, corners));
    ASSERT_GE(corners.size(), 3u);
    EXPECT_LT(Flat(corners.front(), kStart), 0.01f);
    EXPECT_LT(Flat(corners.back(), kGoal), 0.01f);
    // The turns round the wall's end keep about an agent's radius (0.3) clear of it.
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
        EXPECT_GT(std::fabs(corners[i].x), kWall.extents().x);
        EXPECT_GT(FlatDistanceToWall(corners[i]), 0.25f) << corners[i].x << ", " << corners[i].z;
    }
    EXPECT_FALSE(NavMesh::CalculatePath(kStart, {60.0f, 0.0f, 60.0f}, corners));
    EXPECT_TRUE(corners.empty());

    Vector3 onMesh;
    ASSERT_TRUE(NavMesh::SamplePosition({2.0f, 0.5f, -3.0f}, 1.0f, onMesh));
    EXPECT_LT(Vector3::Distance(onMesh, {2.0f, 0.0f, -3.0f}), 0.01f);
    // Inside the wall the mesh is half a unit away (half its depth and the agent's radius).
    EXPECT_FALSE(NavMesh::SamplePosition({0.0f, 0.0f, 0.0f}, 0.3f, onMesh));
    EXPECT_TRUE(NavMesh::SamplePosition({0.0f, 0.0f, 0.0f}, 0.8f, onMesh));
}

// A turned wall blocks its own turned footprint: no leg of the path may cut through it, which a
// ray along each leg at knee height would show.
TEST_F(NavMeshAgentTest, PathsKeepClearOfATurnedWall) {
    for (const char* scene : {"Turned30", "Turned90", "Turned135"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(app.LoadScene(scene));
        std::vector<Vector3> corners;
        ASSERT_TRUE(NavMesh::CalculatePath(kStart, kGoal, corners));
        ASSERT_GE(corners.size(), 3u) << "went straight through";
        for (size_t i = 1; i < corners.size(); ++i) {
            const Vector3 from = corners[i - 1] + Vector3::up() * 0.5f;
            const Vector3 leg = corners[i] - corners[i - 1];
            RaycastHit hit;
            EXPECT_FALSE(Physics::Raycast(Ray(from, leg), hit, leg.magnitude()))
                << "leg " << i << " from " << from.x << ", " << from.z << " runs into the wall";
        }
    }
}

TEST_F(NavMeshAgentTest, EachSceneLoadGetsItsOwnMesh) {
    app.Step();
    EXPECT_TRUE(NavMesh::isBuilt());
    ASSERT_TRUE(app.LoadScene("Raised"));
    EXPECT_FALSE(NavMesh::isBuilt());
    app.Step();
    EXPECT_TRUE(NavMesh::isBuilt());
    EXPECT_NEAR(position().y, 2.0f, 0.01f);
    agent()->speed(2.0f);
    ASSERT_TRUE(agent()->SetDestination({0.0f, 2.0f, 5.0f}));
    // No wall here: the straight 10 units.
    EXPECT_NEAR(agent()->remainingDistance(), 10.0f, 0.05f);
    // Back to the first scene, loaded anew: its wall is there again.
    ASSERT_TRUE(app.LoadScene("Field"));
    agent()->speed(2.0f);
    ASSERT_TRUE(agent()->SetDestination(kGoal));
    EXPECT_GT(agent()->remainingDistance(), 12.5f);
}

struct BadSceneCase {
    const char* scene;
    const char* error;
};

TEST_F(NavMeshAgentTest, ASceneWithoutUsableGroundLogsAnErrorAndTheAgentStays) {
    const BadSceneCase cases[] = {
        {"Bare", "scene 'Bare' has no walkable NavMeshSource"},
        {"ObstacleOnly", "scene 'ObstacleOnly' has no walkable NavMeshSource"},
        {"UpsideDown", "no walkable triangle in scene 'UpsideDown'"},
    };
    for (const BadSceneCase& c : cases) {
        SCOPED_TRACE(c.scene);
        ASSERT_TRUE(app.LoadScene(c.scene));
        app.Step();
        EXPECT_TRUE(app.LogContains(c.error, LogLevel::Error));
        EXPECT_FALSE(NavMesh::isBuilt());
        agent()->speed(2.0f);
        EXPECT_FALSE(agent()->SetDestination(kGoal));
        EXPECT_FALSE(agent()->Warp(kGoal));
        app.StepSeconds(1.0);
        EXPECT_EQ(position(), kStart);
        EXPECT_FALSE(agent()->isOnNavMesh());
    }
}

}  // namespace
}  // namespace Platform
