/*
 * Drives Test_script through its five actions, walk, run, sit, steal and pick up, in a small scene
 * built for the purpose. WaypointApp supplies the ground, one tagged point of each kind and the
 * model; the fixture boots it and steps one frame. Most tests set ready, choose an action and its
 * target with Aim, and step until a flag shows that the model has arrived. They then check flags,
 * animation codes, parent and position, and usually clear ready so that no new aim follows.
 */
#include "appearance/Test_script.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

#include <gtest/gtest.h>

namespace Cupidora {
namespace {

using Platform::SceneObject;
using Platform::Vector3;

// Ground, a point of every kind, and a model with an agent, an animator and the test script.
Platform::AppDefinition WaypointApp() {
    Platform::AppDefinition app;
    app.firstScene = "Waypoints";
    app.scenes.push_back({"Waypoints", [] {
                              auto mesh = std::make_shared<Platform::Mesh>("ground");
                              // A flat square of 20 by 20 around the origin, with both triangles
                              // wound so that their normals point up. The farthest point below is
                              // about 4.5 from the centre, so all of them lie well inside it.
                              mesh->vertices({{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}});
                              mesh->triangles({0, 1, 2, 0, 2, 3});
                              SceneObject& ground = SceneObject::Create("Ground");
                              ground.AddComponent<Platform::MeshFilter>().sharedMesh(mesh);
                              ground.AddComponent<Platform::NavMeshSource>();
                              // With one point for each tag, choosing an action also settles its
                              // target, which is why Aim can find the point by tag alone.
                              const std::pair<const char*, Vector3> points[] = {{"waypoint", {4, 0, 0}},
                                                                                {"sittingpoint", {-4, 0, 2}},
                                                                                {"stealingpoint", {0, 0, 4}},
                                                                                {"pickuppoint", {0, 0, -4}}};
                              for (const auto& [tag, at] : points) {
                                  SceneObject& point = SceneObject::Create(tag);
                                  point.tag(tag);
                                  point.transform().position(at);
                              }
                              SceneObject& model = SceneObject::Create("Model");
                              model.AddComponent<Platform::NavMeshAgent>();
                              auto controller = std::make_shared<Platform::AnimatorController>("Test");
                              // Both parameters start at the idle code 5. The controller gets no
                              // states, since the tests read only the parameters.
                              controller->AddParameter("legs", 5);
                              controller->AddParameter("arms", 5);
                              auto& animator = model.AddComponent<Platform::Animator>();
                              animator.runtimeAnimatorController = controller;
                              SceneObject& crowbar = SceneObject::Create("crowbar", &model.transform());
                              // Hidden at the start, so that the stealing test can see the script
                              // show it and hide it again.
                              crowbar.SetActive(false);
                              auto& script = model.AddComponent<Test_script>();
                              script.ani = &animator;
                              script.crowbar = &crowbar;
                              script.walk_speed = 2.0f;
                              script.run_speed = 4.0f;
                          }});
    return app;
}

class Waypoints : public ::testing::Test {
protected:
    Platform::HeadlessApp app{WaypointApp(), {"--seed", "5", "--dt", "0.05"}};
    SceneObject* model = nullptr;
    Test_script* script = nullptr;

    void SetUp() override {
        ASSERT_TRUE(app.booted()) << app.error();
        model = SceneObject::Find("Model");
        script = model->GetComponent<Test_script>();
        // After this frame the script has collected its tagged points, so a test may read its
        // lists or take over its aim.
        app.Step();
    }
    // Forces the next action instead of drawing it.
    void Aim(bool Test_script::*action, const char* tag) {
        // The actions are separate flags, so all five are cleared before the requested one is set;
        // otherwise an action left from an earlier aim would stay on beside it.
        script->walk = script->run = script->sit = script->steal = script->pick_up = false;
        script->*action = true;
        script->aim_point = SceneObject::FindWithTag(tag);
        // Whatever the name suggests, true means that an aim is already set. The script then
        // pursues it instead of drawing another, and sets the flag back to false when the action
        // is over.
        script->destermine_new_aim = true;
    }
    [[nodiscard]] int Legs() const { return script->ani.get()->GetInteger("legs"); }
    [[nodiscard]] int Arms() const { return script->ani.get()->GetInteger("arms"); }
};

TEST_F(Waypoints, FindsThePointsOfEachTagAndWaitsWhileNotReady) {
    EXPECT_EQ(script->way_points.size(), 1u);
    EXPECT_EQ(script->Sitting_points.size(), 1u);
    EXPECT_EQ(script->Stealing_points.size(), 1u);
    EXPECT_EQ(script->pick_up_points.size(), 1u);
    // The scene sets no such rotation, so this half turn must come from the script itself.
    EXPECT_EQ(script->stealing_Rotation, (Vector3{0, 180, 0}));
    const Vector3 before = model->transform().position();
    // No one has set ready, so a full second of frames must neither choose an aim nor move the
    // model.
    app.Step(20);
    EXPECT_FALSE(script->destermine_new_aim);
    EXPECT_FALSE(script->walk || script->run || script->sit || script->steal || script->pick_up);
    EXPECT_EQ(model->transform().position(), before);
}

TEST_F(Waypoints, AWalkEndsWithIdleCodesOnArrival) {
    script->ready = true;
    Aim(&Test_script::walk, "waypoint");
    app.Step();
    EXPECT_EQ(Legs(), 1);
    EXPECT_EQ(Arms(), 1);
    // At walk speed 2 a frame of 0.05 s covers at most 0.1, so the 4 units take at least 40
    // frames. The limit of 200 leaves ample time and still ends the loop if the model gets stuck.
    for (int i = 0; i < 200 && script->destermine_new_aim; ++i) app.Step();
    EXPECT_LT(Vector3::Distance(model->transform().position(), Vector3{4, 0, 0}), 0.3f);
    // Arrived in some frame: codes went back to idle and a new aim was chosen the frame after.
    EXPECT_TRUE(script->destermine_new_aim || (Legs() == 5 && Arms() == 5));
}

TEST_F(Waypoints, AnAimWithinReachEndsInTheFrameItWasChosen) {
    script->ready = true;
    // The point is moved to the model and not the other way round, so the agent stays where it was
    // placed.
    SceneObject::FindWithTag("waypoint")
        ->transform()
        .position(model->transform().position() + Vector3{0.1f, 0, 0});
    Aim(&Test_script::walk, "waypoint");
    script->ready = false;
    app.Step();
    script->ready = true;
    // Walk is set and the aim is 0.1 away: the script arrives without moving.
    script->Update();
    EXPECT_FALSE(script->destermine_new_aim);
    EXPECT_EQ(Legs(), 5);
    EXPECT_EQ(Arms(), 5);
}

TEST_F(Waypoints, SittingReplacesTheAgentAndLeavesTheModelWithoutAParent) {
    script->ready = true;
    Aim(&Test_script::sit, "sittingpoint");
    for (int i = 0; i < 400 && !script->in_sitting; ++i) app.Step();
    ASSERT_TRUE(script->in_sitting);
    // A Handle gives null once its object is destroyed. Keeping the first agent here lets the test
    // prove later that it is gone and that the model carries a new one.
    const Platform::Handle<Platform::NavMeshAgent> first = script->agent;
    app.Step(2);
    EXPECT_EQ(model->transform().parent(), &SceneObject::FindWithTag("sittingpoint")->transform());
    EXPECT_EQ(Legs(), 3);
    EXPECT_EQ(model->GetComponent<Platform::NavMeshAgent>(), nullptr);
    // Cleared before the sitting ends; otherwise the script could choose its next aim straight
    // away and destermine_new_aim would be true again at the last check.
    script->ready = false;
    app.StepSeconds(5.1);
    EXPECT_FALSE(script->in_sitting);
    EXPECT_EQ(model->transform().parent(), nullptr);
    ASSERT_NE(script->agent.get(), nullptr);
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(model->GetComponent<Platform::NavMeshAgent>(), script->agent.get());
    EXPECT_FALSE(script->destermine_new_aim);
}

TEST_F(Waypoints, StealingShowsTheCrowbarForFiveSeconds) {
    script->ready = true;
    Aim(&Test_script::steal, "stealingpoint");
    for (int i = 0; i < 400 && !script->in_stealing; ++i) app.Step();
    ASSERT_TRUE(script->in_stealing);
    app.Step(2);
    EXPECT_TRUE(script->crowbar.get()->activeSelf());
    // Stealing moves only the arms, so the legs stay at the idle code 5. Picking up, in the next
    // test, sets both to 32.
    EXPECT_EQ(Arms(), 22);
    EXPECT_EQ(Legs(), 5);
    script->ready = false;
    // Together with the two frames above this makes 4.9 s, just short of the five, so the crowbar
    // must still show. Another 0.3 s makes 5.2 s and it must be gone.
    app.StepSeconds(4.8);
    EXPECT_TRUE(script->crowbar.get()->activeSelf());
    app.StepSeconds(0.3);
    EXPECT_FALSE(script->crowbar.get()->activeSelf());
    EXPECT_FALSE(script->in_stealing);
    EXPECT_EQ(model->transform().parent(), nullptr);
}

TEST_F(Waypoints, PickingUpPlaysForTwoSeconds) {
    script->ready = true;
    Aim(&Test_script::pick_up, "pickuppoint");
    for (int i = 0; i < 400 && !script->in_pickup; ++i) app.Step();
    ASSERT_TRUE(script->in_pickup);
    app.Step(2);
    EXPECT_EQ(Legs(), 32);
    EXPECT_EQ(Arms(), 32);
    script->ready = false;
    // With the two frames above this comes to 2.2 s, just past the two seconds that picking up
    // takes.
    app.StepSeconds(2.1);
    EXPECT_FALSE(script->in_pickup);
    EXPECT_FALSE(script->destermine_new_aim);
}

TEST_F(Waypoints, ReadyKeepsChoosingAndMovingAmongAllActions) {
    script->ready = true;
    int chosen = 0;
    bool seen[5] = {};
    // 6000 frames of 0.05 s make 300 s, enough for many aims one after another. The fixed seed
    // makes the same choices on every run.
    for (int i = 0; i < 6000; ++i) {
        const bool before = script->destermine_new_aim;
        app.Step();
        // A change from false to true marks a newly chosen aim. One that is chosen and finished
        // within a single frame leaves no such change and is not counted.
        if (!before && script->destermine_new_aim) {
            ++chosen;
            seen[0] |= script->walk;
            seen[1] |= script->run;
            seen[2] |= script->sit;
            seen[3] |= script->steal;
            seen[4] |= script->pick_up;
        }
    }
    EXPECT_GT(chosen, 5);
    for (bool s : seen) EXPECT_TRUE(s);
    EXPECT_FALSE(app.LogContains("no points", Platform::LogLevel::Error));
}

}  // namespace
}  // namespace Cupidora
