/*
 * Boots a headless app with a single actor and checks what its animator shows for the integer
 * codes written to "legs" and "arms". Most tests set a pair of codes through one helper, let
 * simulated time run, then read either the state names of the two layers or the place of hands,
 * head, hips and feet. Those places are measured in the model's own space, where the actor faces
 * -x and its right side is +z. Cases inside one test share the same actor, so each starts where
 * the one before it ended.
 */
#include "appearance/Character.h"
#include "content/ActorAnimation.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"
#include "support/RosterApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Cupidora {
namespace {

using Platform::HeadlessApp;
using Platform::SceneObject;
using Platform::Vector3;

// One actor, standing at the origin facing the camera, and its joints in model space.
class ActorAnimationTest : public ::testing::Test {
protected:
    // A fixed step of 0.02 s makes the clip times below repeatable. The single step at the end
    // lets the actor run a frame before a test reads its animator or joints.
    ActorAnimationTest() : app(TestSupport::RosterApp(), {"--scene", "RosterOnly", "--dt", "0.02"}) {
        SceneObject* root = app.engine().Instantiate("Actor", nullptr);
        character = root->GetComponent<Character>();
        animator = character->m_animator.get();
        app.Step();
    }

    // Both codes are set before time runs, so the two layers react in the same frame. At 0.02 s a
    // step, 0.1 seconds is about five frames.
    void Play(int32_t legs, int32_t arms, double seconds) {
        animator->SetInteger("legs", legs);
        animator->SetInteger("arms", arms);
        app.StepSeconds(seconds);
    }
    [[nodiscard]] const Platform::Transform& Model() const { return character->character()->transform(); }
    // A point in a joint's space, in model space.
    [[nodiscard]] Vector3 At(const char* joint, Vector3 local) const {
        // The joint's point goes to world space and back through the model, which takes the
        // actor's placement and turn out of the numbers. A missing joint fails the test but yields
        // zero, so the remaining checks still run without a null access.
        const Platform::Transform* t = Model().Find(joint);
        EXPECT_NE(t, nullptr) << joint;
        return t != nullptr ? Model().InverseTransformPoint(t->TransformPoint(local)) : Vector3{};
    }
    // The lower arm joint is the elbow, so the hand is taken 0.2 down its own axis. Any side other
    // than 'r' means left.
    [[nodiscard]] Vector3 Hand(char side) const {
        return At(side == 'r' ? "hips/spine/upper_arm_r/lower_arm_r" : "hips/spine/upper_arm_l/lower_arm_l",
                  {0, -0.2f, 0});
    }
    [[nodiscard]] Vector3 HeadCentre() const { return At("hips/spine/neck/head", {0, 0.19f, 0}); }
    [[nodiscard]] Vector3 Eye(char side) const {
        return At("hips/spine/neck/head", {-0.19f, 0.21f, side == 'r' ? 0.076f : -0.076f});
    }
    [[nodiscard]] Vector3 Hips() const { return At("hips", {}); }
    // As with the hand, the foot is a point on the last joint: 0.33 below the knee and slightly
    // forward, since forward is -x.
    [[nodiscard]] Vector3 Foot(char side) const {
        return At(side == 'r' ? "hips/upper_leg_r/lower_leg_r" : "hips/upper_leg_l/lower_leg_l",
                  {-0.03f, -0.33f, 0});
    }

    HeadlessApp app;
    Character* character = nullptr;
    Platform::Animator* animator = nullptr;
};

TEST_F(ActorAnimationTest, TheActorCarriesTheSharedControllerOnItsModel) {
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(&animator->gameObject(), character->character());
    // Compares pointers, so an equal but separate controller would fail.
    EXPECT_EQ(animator->runtimeAnimatorController, Content::ActorAnimation::SharedController());
    const auto& layers = animator->runtimeAnimatorController->layers();
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].name, "legs");
    EXPECT_EQ(layers[1].name, "arms");
    // No code has been requested yet; 5 must already be there after the fixture's one step.
    EXPECT_EQ(animator->GetInteger("legs"), 5);
    EXPECT_EQ(animator->GetInteger("arms"), 5);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).shortName, "idle");
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).shortName, "idle");
}

// One request for both layers and the state name each layer must then report.
struct CodeCase {
    int32_t legs;
    int32_t arms;
    const char* legsState;
    const char* armsState;
};

// Every code the actors and the waypoint test request leads each layer to its state.
TEST_F(ActorAnimationTest, EveryMotionCodeLeadsToItsState) {
    // The order matters: the rows run on one actor with no reset, so wave must lead straight to
    // clap, and the closing 5/5 row checks the way back to idle from pick up.
    const std::vector<CodeCase> cases{
        {0, 0, "change state", "change state"},
        {5, 5, "idle", "idle"},
        {5, 7, "idle", "wave"},
        {5, 8, "idle", "clap"},
        {5, 10, "idle", "shrug"},
        {5, 14, "idle", "shocked"},
        {5, 16, "idle", "dance"},
        {5, 17, "idle", "sulk"},
        {5, 28, "idle", "jump for joy"},
        {5, 32, "idle", "pick up"},
        {5, 33, "idle", "bow"},
        {5, 50, "idle", "pray"},
        {5, 51, "idle", "cry"},
        {1, 1, "walk", "walk"},
        {2, 2, "run", "run"},
        {3, 3, "sit", "sit"},
        {5, 22, "idle", "steal"},
        {32, 32, "pick up", "pick up"},
        {5, 5, "idle", "idle"},
    };
    for (const CodeCase& c : cases) {
        Play(c.legs, c.arms, 0.1);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).shortName, c.legsState) << c.legs << "/" << c.arms;
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).shortName, c.armsState) << c.legs << "/" << c.arms;
    }
    // The log is read once at the end and covers the boot and all the rows above.
    for (const auto& line : app.log()) EXPECT_NE(line.level, Platform::LogLevel::Error) << line.text;
}

// A gesture plays once and stays, its time past 1, until the code goes back to idle.
TEST_F(ActorAnimationTest, GesturesPlayOnceAndWaitForTheIdleCode) {
    for (const int32_t code : {7, 8, 10, 16, 33}) {
        // Three seconds must outlast each of these clips: a normalized time of 1 means one full
        // length has played. Leaving for idle then gets 0.3 s.
        Play(5, code, 3.0);
        const auto info = animator->GetCurrentAnimatorStateInfo(1);
        EXPECT_NE(info.shortName, "idle") << code;
        EXPECT_FALSE(info.loop) << code;
        EXPECT_GE(info.normalizedTime, 1.0f) << code;
        Play(5, 5, 0.3);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).shortName, "idle") << code;
    }
}

TEST_F(ActorAnimationTest, ClipsReadAtOnce) {
    // Taken before any code is played, as the base for the step back and the jump.
    const Vector3 restHips = Hips();
    struct PoseCase {
        const char* label;
        int32_t legs, arms;
        double at;
        std::function<void()> check;
    };
    // The time in a row counts from the request, so it includes any blend into the clip. The
    // checks capture by reference and must run inside this test.
    const std::vector<PoseCase> poses{
        {"wave: the right hand high over the head", 5, 7, 0.8,
         [&] {
             EXPECT_GT(Hand('r').y, HeadCentre().y + 0.04f);
             EXPECT_LT(Hand('l').y, 0.9f);
         }},
        {"clap: hands together before the chest", 5, 8, 0.4,
         [&] {
             EXPECT_LT(Vector3::Distance(Hand('r'), Hand('l')), 0.13f);
             EXPECT_LT(Hand('r').x, -0.15f);
             EXPECT_GT(Hand('r').y, 0.8f);
         }},
        {"shrug: forearms out and up", 5, 10, 0.7,
         [&] {
             EXPECT_GT(Hand('r').y, 0.75f);
             EXPECT_GT(Hand('r').z, 0.25f);
             EXPECT_LT(Hand('l').z, -0.25f);
         }},
        {"shocked: a step back, hands up", 5, 14, 1.0,
         [&] {
             // Facing -x makes +x backwards, so a step back raises x.
             EXPECT_GT(Hips().x, restHips.x + 0.1f);
             EXPECT_GT(Hand('r').y, 1.0f);
             EXPECT_GT(Hand('l').y, 1.0f);
         }},
        {"dance: an arm up", 5, 16, 0.3, [&] { EXPECT_GT(Hand('r').y, HeadCentre().y); }},
        {"jump for joy: up in the air, arms up", 5, 28, 0.45,
         [&] {
             EXPECT_GT(Hips().y, restHips.y + 0.12f);
             EXPECT_GT(Hand('r').y, HeadCentre().y);
             EXPECT_GT(Hand('l').y, HeadCentre().y);
         }},
        {"pray: palms together before the chest", 5, 50, 1.0,
         [&] {
             EXPECT_LT(Vector3::Distance(Hand('r'), Hand('l')), 0.12f);
             EXPECT_LT(Hand('r').x, -0.12f);
             EXPECT_GT(Hand('r').y, 0.85f);
             EXPECT_LT(Hand('r').y, 1.25f);
         }},
        {"cry: hands at the eyes", 5, 51, 0.6,
         [&] {
             EXPECT_LT(Vector3::Distance(Hand('r'), Eye('r')), 0.15f);
             EXPECT_LT(Vector3::Distance(Hand('l'), Eye('l')), 0.15f);
         }},
        {"bow: leaning forward", 5, 33, 0.8, [&] { EXPECT_LT(HeadCentre().x, -0.25f); }},
        {"sit: hips down on a seat", 3, 3, 1.0,
         [&] {
             EXPECT_LT(Hips().y, 0.45f);
             EXPECT_LT(Foot('r').x, -0.2f);
         }},
        {"pick up: crouched, hands near the ground", 32, 32, 0.9,
         [&] {
             EXPECT_LT(Hand('r').y, 0.35f);
             // Crouching must bend the legs, not push the feet through the floor.
             EXPECT_GT(Foot('r').y, -0.06f);
         }},
    };
    for (const PoseCase& p : poses) {
        SCOPED_TRACE(p.label);
        Play(0, 0, 0.3);  // from the rest pose
        Play(p.legs, p.arms, p.at);
        p.check();
    }
}

// Walking and running swing the legs in turn and keep the feet near the ground.
TEST_F(ActorAnimationTest, WalkAndRunSwingTheLegsInTurn) {
    for (const int32_t code : {1, 2}) {
        // Half a second first, so that the samples show the steady gait and not the blend into it.
        Play(code, code, 0.5);
        float lowest = 1.0f;
        int32_t rightAhead = 0, leftAhead = 0;
        // Sixty steps of 0.02 s watch 1.2 s of movement.
        for (int32_t i = 0; i < 60; ++i) {
            app.Step();
            lowest = std::min({lowest, Foot('r').y, Foot('l').y});
            // The smaller x is ahead. The 0.1 margin leaves out frames where the feet pass each
            // other: -0.15 against 0.05 counts, -0.02 against 0.05 does not.
            if (Foot('r').x < Foot('l').x - 0.1f) ++rightAhead;
            if (Foot('l').x < Foot('r').x - 0.1f) ++leftAhead;
        }
        EXPECT_GT(rightAhead, 5) << code;
        EXPECT_GT(leftAhead, 5) << code;
        EXPECT_GT(lowest, -0.08f) << code;
    }
}

}  // namespace
}  // namespace Cupidora
