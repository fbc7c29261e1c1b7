/*
 * Checks how Character turns an animation code into the animator's "legs" and "arms" parameters,
 * and when SetIdle puts them back to 5, the idle value. The fixture boots the app into its empty
 * scene, fills a roster, instantiates the "Actor" template and steps one frame, so a test starts
 * with a running actor. Layer 0 of the animator plays the legs and layer 1 the arms.
 */
#include "appearance/Character.h"
#include "content/ActorTextures.h"
#include "content/CupidoraApp.h"
#include "game/CharacterManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"

#include <gtest/gtest.h>

namespace Cupidora {
namespace {

using Platform::SceneObject;

// The real actor with the shared controller.
class ActorMotion : public ::testing::Test {
protected:
    Platform::HeadlessApp app{Content::MakeApp(), {"--scene", "Empty"}};
    Character* actor = nullptr;
    Platform::Animator* animator = nullptr;

    void SetUp() override {
        // The roster has to exist before the actor's first frame, because an actor that finds no
        // CharacterManager logs an error.
        Content::ActorTextures::FillTextureSets(
            SceneObject::Create("Roster").AddComponent<CharacterManager>());
        SceneObject* root = app.engine().Instantiate("Actor", nullptr);
        ASSERT_NE(root, nullptr);
        actor = root->GetComponent<Character>();
        animator = actor->m_animator.get();
        ASSERT_NE(animator, nullptr);
        app.Step();
    }
    void Set(int legs, int arms) {
        animator->SetInteger("legs", legs);
        animator->SetInteger("arms", arms);
    }
};

TEST_F(ActorMotion, SetAnimaionStatePassesKnownCodesToTheArmsAndIdlesTheLegs) {
    // Codes such as 28 go to the arms while the legs get 5. Code 0 reaches both, and 9, 1 and -3
    // leave both at 5.
    const struct {
        int code, legs, arms;
    } cases[] = {{9, 5, 5},   {0, 0, 0},   {28, 5, 28}, {7, 5, 7}, {50, 5, 50},
                 {51, 5, 51}, {33, 5, 33}, {1, 5, 5},   {-3, 5, 5}};
    for (const auto& c : cases) {
        actor->SetAnimaionState(c.code);
        EXPECT_EQ(animator->GetInteger("legs"), c.legs) << c.code;
        EXPECT_EQ(animator->GetInteger("arms"), c.arms) << c.code;
    }
}

TEST_F(ActorMotion, SetIdleReturnsPlayedThroughGesturesOnly) {
    struct Case {
        const char* legsState;
        float legsTime;
        const char* armsState;
        float armsTime;
        int expectedLegs, expectedArms;
    };
    // Parameters start at 3 and 7 so a reset to 5 shows.
    const Case cases[] = {
        {"idle", 4.0f, "pray", 3.0f, 3, 7},  // both left alone whatever the time
        {"change state", 2.0f, "idle", 1.0f, 3, 7},
        {"sit", 1.0f, "wave", 1.0f, 5, 5},    // played through exactly once: reset
        {"sit", 0.99f, "wave", 0.99f, 3, 7},  // not yet
        {"idle", 0.5f, "change state", 7.0f, 3, 7},
    };
    for (const Case& c : cases) {
        Set(3, 7);
        // The last argument is normalised time: 1.0 is one full play and 0.99 falls just short of
        // it. No frame is stepped before SetIdle, so it sees exactly these times.
        animator->Play(c.legsState, 0, c.legsTime);
        animator->Play(c.armsState, 1, c.armsTime);
        ASSERT_EQ(animator->GetCurrentAnimatorStateInfo(0).shortName, c.legsState);
        ASSERT_EQ(animator->GetCurrentAnimatorStateInfo(1).shortName, c.armsState);
        actor->SetIdle();
        EXPECT_EQ(animator->GetInteger("legs"), c.expectedLegs) << c.legsState << " " << c.legsTime;
        EXPECT_EQ(animator->GetInteger("arms"), c.expectedArms) << c.armsState << " " << c.armsTime;
    }
}

TEST_F(ActorMotion, AGestureRequestedWhileThinkingPlaysOnceAndReturnsToIdle) {
    actor->SetAnimaionState(7);
    app.Step();
    const std::string gesture = animator->GetCurrentAnimatorStateInfo(1).shortName;
    EXPECT_NE(gesture, "idle");
    // SetIdle resets the arms only after the gesture has played through, so it is called again
    // every frame. The limit of 600 keeps a gesture that never ends from hanging the test.
    for (int i = 0; i < 600 && animator->GetInteger("arms") != 5; ++i) {
        actor->SetIdle();
        app.Step();
    }
    EXPECT_EQ(animator->GetInteger("arms"), 5);
    // The parameter is back at 5 already; these frames give the arms layer time to return to its
    // idle state.
    app.Step(30);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).shortName, "idle");
    // Code 50 leads the arms to "pray", which SetIdle never ends.
    actor->SetAnimaionState(50);
    app.Step(300);
    actor->SetIdle();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).shortName, "pray");
    EXPECT_EQ(animator->GetInteger("arms"), 50);
}

}  // namespace
}  // namespace Cupidora
