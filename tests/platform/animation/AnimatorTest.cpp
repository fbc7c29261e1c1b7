/*
 * Plays small hand-made clips through an Animator in a headless app and checks joint rotations and
 * state info frame by frame. MakeController builds a two-layer controller, and MakeActor builds a
 * root with the joints that the clips address by path. A test then picks states through integer
 * parameters or Play, steps the app and compares. With frames fixed at 0.25 s, expected values
 * follow from counting steps. A state entered by Play counts from the call, while one entered by a
 * transition still stands at 0 after the step that takes it.
 */
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Memory.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/math/Quaternion.h"

#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Platform {
namespace {

// Paths run from the animator's object down to the joint and leave out the root's own name. They
// must match the names and nesting that MakeActor gives its objects.
constexpr const char* kHips = "hips";
constexpr const char* kArm = "hips/arm";

// The same rotation within a tenth of a degree, whichever sign the quaternion carries.
void ExpectRotation(const Transform& joint, Vector3 eulerDegrees, const std::string& what = "") {
    // Compares quaternions rather than Euler angles, because different angle triples can describe
    // one rotation. A failure is reported at this line whichever test called, so `what` is what
    // tells the calls apart.
    EXPECT_LT(Quaternion::Angle(joint.localRotation(), Quaternion::Euler(eulerDegrees)), 0.1f)
        << what << " is at " << joint.localEulerAngles().x << ", " << joint.localEulerAngles().y << ", "
        << joint.localEulerAngles().z;
}

// A clip that turns one joint from `from` to `to` over its length.
std::shared_ptr<AnimationClip> Sweep(const char* name, const char* joint, Vector3 from, Vector3 to,
                                     bool loop) {
    // The clip lasts 1 s and its keys sit at both ends, so time in seconds is also the share of
    // the turn: 0 -> 90 yaw at 0.5 s gives 45.
    auto clip = std::make_shared<AnimationClip>(name, 1.0f, loop);
    clip->AddRotationKey(joint, 0.0f, from);
    clip->AddRotationKey(joint, 1.0f, to);
    return clip;
}

// Two equal keys give the same pose at any time, yet the clip still has a length of 1 s, so a
// state that uses it can loop or play through.
std::shared_ptr<AnimationClip> Hold(const char* name, const char* joint, Vector3 pose, bool loop) {
    return Sweep(name, joint, pose, pose, loop);
}

// Legs (layer 0): "idle" holds the hips straight; "walk" (looping) turns the hips 0 -> 90 yaw and
// swings the arm to roll 60; "sit" (one-shot) tips the hips to pitch 90, reached over a 0.5 s fade.
// Arms (layer 1): "idle" holds the arm at roll 30; "wave" (one-shot) rolls it 0 -> 90 and leaves for
// "idle" only once played through; "bow" exits to "idle" on its own; "none" animates nothing.
std::shared_ptr<AnimatorController> MakeController() {
    auto c = std::make_shared<AnimatorController>("Test");
    // 5 is the code for idle, so a new actor stays in idle on both layers until a test changes a
    // parameter.
    c->AddParameter("legs", 5);
    c->AddParameter("arms", 5);

    // The tests pass layer indices as the literals 0 and 1, so legs must be added before arms.
    const int32_t legs = c->AddLayer("legs");
    c->AddState(legs, "idle", Hold("legsIdle", kHips, {0, 0, 0}, true));
    auto walk = Sweep("walk", kHips, {0, 0, 0}, {0, 90, 0}, true);
    // A single key holds the arm at 60 for the whole clip. This gives the legs layer a claim on
    // the arm, which the arms layer can then override.
    walk->AddRotationKey(kArm, 0.0f, Vector3{0, 0, 60});
    c->AddState(legs, "walk", walk);
    c->AddState(legs, "sit", Hold("sit", kHips, {90, 0, 0}, false));
    c->AddTransition(legs, "", "walk", {{"legs", AnimatorConditionMode::Equals, 1}});
    // The fade of 0.5 s spans two frames, so a test can look at its start, its middle and its end.
    c->AddTransition(legs, "", "sit", {{"legs", AnimatorConditionMode::Equals, 3}}, 0.5f);
    c->AddTransition(legs, "", "idle", {{"legs", AnimatorConditionMode::Equals, 5}});

    const int32_t arms = c->AddLayer("arms");
    c->AddState(arms, "idle", Hold("armsIdle", kArm, {0, 0, 30}, true));
    c->AddState(arms, "wave", Sweep("wave", kArm, {0, 0, 0}, {0, 0, 90}, false));
    // The last argument names the state to go to once the clip has played through, so leaving
    // "bow" needs no transition and no parameter.
    c->AddState(arms, "bow", Hold("bow", kArm, {45, 0, 0}, false), 1.0f, "idle");
    c->AddState(arms, "none", nullptr);
    c->AddTransition(arms, "", "wave", {{"arms", AnimatorConditionMode::Equals, 7}});
    // The final true makes the transition wait for the end of "wave", even if its condition holds
    // earlier. The 0.0 before it means there is no fade.
    c->AddTransition(arms, "wave", "idle", {{"arms", AnimatorConditionMode::Equals, 5}}, 0.0f, true);
    return c;
}

// Every frame is a quarter second, so a 1 s clip plays through in exactly four frames.
class AnimatorTest : public ::testing::Test {
protected:
    // Borrowed pointers into the scene: dropping an Actor frees nothing. A test that wants its
    // objects gone destroys the root and steps once more.
    struct Actor {
        SceneObject* root = nullptr;
        Transform* hips = nullptr;
        Transform* arm = nullptr;
        Animator* animator = nullptr;
    };

    // Hands over whatever `controller` holds at the time of the call, so a test with its own
    // controller must assign it first. No frame runs in here; the caller's next Step is the
    // animator's first.
    Actor MakeActor(const std::string& name) {
        Actor a;
        a.root = &SceneObject::Create(name);
        a.hips = &SceneObject::Create("hips", &a.root->transform()).transform();
        a.arm = &SceneObject::Create("arm", a.hips).transform();
        a.animator = &a.root->AddComponent<Animator>();
        a.animator->runtimeAnimatorController = controller;
        return a;
    }

    // Codes that no transition reacts to, so that a state entered with Play stays.
    static void Quiet(const Actor& a) {
        // Left at its start value of 5, "legs" would meet the condition for idle and pull the
        // layer out of a state entered with Play.
        a.animator->SetInteger("legs", 0);
        a.animator->SetInteger("arms", 0);
    }

    HeadlessApp app{TestSupport::BareApp(), {"--dt", "0.25"}};
    std::shared_ptr<AnimatorController> controller = MakeController();
};

TEST_F(AnimatorTest, NormalizedTimeCountsWholePlaysAndKeepsGrowing) {
    struct Case {
        const char* state;
        int32_t layer;
        bool loop;
    };
    // Covers a loop and a one-shot on layer 0 and a one-shot on layer 1. The count must run past 1
    // for all of them, even where the pose is held.
    for (const Case& c : {Case{"walk", 0, true}, Case{"sit", 0, false}, Case{"wave", 1, false}}) {
        SCOPED_TRACE(c.state);
        Actor a = MakeActor(c.state);
        Quiet(a);
        a.animator->Play(c.state, c.layer);
        AnimatorStateInfo info = a.animator->GetCurrentAnimatorStateInfo(c.layer);
        EXPECT_TRUE(info.IsName(c.state));
        // Exact comparison works here because 0.25 and its multiples have no rounding error in a
        // float.
        EXPECT_EQ(info.normalizedTime, 0.0f);
        EXPECT_EQ(info.loop, c.loop);
        EXPECT_EQ(info.length, 1.0f);
        for (const float expected : {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f}) {
            app.Step();
            EXPECT_EQ(a.animator->GetCurrentAnimatorStateInfo(c.layer).normalizedTime, expected);
        }
        // Destruction takes effect at the end of a frame, so this step clears the actor away
        // before the next case.
        SceneObject::Destroy(a.root);
        app.Step();
    }
}

TEST_F(AnimatorTest, LoopingClipWrapsAndOneShotHoldsItsLastPose) {
    Actor a = MakeActor("a");
    Quiet(a);
    a.animator->Play("walk");
    a.animator->Play("wave", 1);
    app.Step(2);
    ExpectRotation(*a.hips, {0, 45, 0}, "walk halfway");
    ExpectRotation(*a.arm, {0, 0, 45}, "wave halfway");
    app.Step(3);  // 1.25 plays
    // Five frames make 1.25 plays. The loop samples at 0.25, which is 22.5 of 90 degrees, while
    // the one-shot stays at its final key.
    ExpectRotation(*a.hips, {0, 22.5f, 0}, "walk wrapped");
    ExpectRotation(*a.arm, {0, 0, 90}, "wave held");
}

TEST_F(AnimatorTest, SmoothClipEasesBetweenKeys) {
    // The clip is sampled directly, without an actor. Index 0 is its first and only joint.
    auto clip = Sweep("eased", kHips, {0, 0, 0}, {0, 90, 0}, false);
    clip->smooth(true);
    Quaternion at;
    ASSERT_TRUE(clip->SampleRotation(0, 0.25f, at));
    // Smoothstep of a quarter is 0.15625: the joint starts slowly.
    EXPECT_LT(Quaternion::Angle(at, Quaternion::Euler(0, 14.0625f, 0)), 0.1f);
    // Halfway, smoothstep gives 0.5 just as a straight line would. Only the quarter check above
    // tells the two apart, since linear motion would be at 22.5 there.
    ASSERT_TRUE(clip->SampleRotation(0, 0.5f, at));
    EXPECT_LT(Quaternion::Angle(at, Quaternion::Euler(0, 45, 0)), 0.1f);
}

TEST_F(AnimatorTest, SampledRotationIsTheSlerpOfItsKeysAfterKeysComeOutOfOrderOrAreReplaced) {
    AnimationClip clip("keys", 2.0f, false);
    const Quaternion a = Quaternion::Euler(0, 0, 0);
    const Quaternion b = Quaternion::Euler(0, 170, 0);
    const Quaternion c = Quaternion::Euler(30, 10, 5);
    // The second arc goes the long way round unless the key's sign is turned: c and -c are one
    // rotation.
    const Quaternion farC{-c.x, -c.y, -c.z, -c.w};
    // The last key goes in first, so the clip has to sort by time. The key at 0 is given twice,
    // and if the 90 degree one survived, the samples before 1 s would start from the wrong
    // rotation.
    clip.AddRotationKey(kHips, 2.0f, farC);
    clip.AddRotationKey(kHips, 0.0f, Quaternion::Euler(0, 90, 0));
    clip.AddRotationKey(kHips, 1.0f, b);
    clip.AddRotationKey(kHips, 0.0f, a);  // replaces the first key
    // Keys lie 1 s apart, so u is the time since the key before: 1.9 falls between the keys at 1
    // and 2 and gives 0.9.
    const struct {
        float time;
        Quaternion from, to;
        float u;
    } cases[] = {{0.25f, a, b, 0.25f}, {0.5f, a, b, 0.5f}, {1.5f, b, farC, 0.5f}, {1.9f, b, farC, 0.9f}};
    for (const auto& k : cases) {
        Quaternion at;
        ASSERT_TRUE(clip.SampleRotation(0, k.time, at));
        const Quaternion expected = Quaternion::Slerp(k.from, k.to, k.u);
        EXPECT_EQ(at, expected) << "at " << k.time;
    }
    Quaternion end;
    // This time is both the last key and the end of the clip, so there is no later key to turn
    // towards.
    ASSERT_TRUE(clip.SampleRotation(0, 2.0f, end));
    EXPECT_EQ(end, farC.normalized());
}

TEST_F(AnimatorTest, AJointDestroyedMidPlayIsLeftAloneAndTheOthersGoOn) {
    Actor a = MakeActor("a");
    Quiet(a);
    a.animator->Play("walk");
    app.Step();
    // "walk" also has a key for the arm, so the animator has been driving this joint and must now
    // pass over it without losing the hips.
    SceneObject::Destroy(&a.arm->gameObject());
    app.Step();  // the arm goes at the end of this frame
    // Objects made and destroyed elsewhere must not confuse the animator either.
    SceneObject::Destroy(&SceneObject::Create("passer-by"));
    app.Step();
    // Three frames after Play the clip is at 0.75, and 0.75 x 90 = 67.5. Two more frames bring it
    // to 1.25, which wraps to 22.5.
    ExpectRotation(*a.hips, {0, 67.5f, 0}, "hips after the arm went");
    // A new object may take the arm's old place in memory; it is no joint of this animator.
    Transform& stranger = SceneObject::Create("arm").transform();
    app.Step(2);  // the loop wraps and goes on
    ExpectRotation(stranger, {0, 0, 0}, "an object made after the arm went");
    ExpectRotation(*a.hips, {0, 22.5f, 0}, "hips two frames later");
}

TEST_F(AnimatorTest, IntegerParameterSelectsTheState) {
    struct Case {
        int32_t legs;
        const char* state;
    };
    // No transition asks for 42, so that case stays in the idle it was already in.
    for (const Case& c : {Case{1, "walk"}, Case{3, "sit"}, Case{5, "idle"}, Case{42, "idle"}}) {
        SCOPED_TRACE(c.legs);
        Actor a = MakeActor("a" + std::to_string(c.legs));
        app.Step();
        a.animator->SetInteger("legs", c.legs);
        EXPECT_EQ(a.animator->GetInteger("legs"), c.legs);
        app.Step();
        EXPECT_EQ(a.animator->GetCurrentAnimatorStateInfo(0).shortName, c.state);
        // The arm layer does not listen to "legs".
        EXPECT_EQ(a.animator->GetCurrentAnimatorStateInfo(1).shortName, "idle");
        SceneObject::Destroy(a.root);
        app.Step();
    }
}

TEST_F(AnimatorTest, ConditionThatStaysTrueDoesNotRestartTheState) {
    Actor a = MakeActor("a");
    a.animator->SetInteger("legs", 1);
    app.Step();  // enters walk at 0
    app.Step(3);
    const AnimatorStateInfo info = a.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("walk"));
    // The first step enters "walk" at 0 and three more add 0.25 each. If the condition, still
    // true, restarted the state, this would read 0.
    EXPECT_EQ(info.normalizedTime, 0.75f);
}

TEST_F(AnimatorTest, ConditionModesCompareAsNamed) {
    struct Case {
        AnimatorConditionMode mode;
        int32_t value;
        bool taken;
    };
    // All cases compare against 4. Using 4 itself for Greater and Less shows that both are strict.
    const Case cases[] = {
        {AnimatorConditionMode::Equals, 4, true},   {AnimatorConditionMode::Equals, 5, false},
        {AnimatorConditionMode::NotEqual, 5, true}, {AnimatorConditionMode::NotEqual, 4, false},
        {AnimatorConditionMode::Greater, 5, true},  {AnimatorConditionMode::Greater, 4, false},
        {AnimatorConditionMode::Less, 3, true},     {AnimatorConditionMode::Less, 4, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        auto ctl = std::make_shared<AnimatorController>();
        ctl->AddParameter("p", 0);
        ctl->AddLayer("base");
        ctl->AddState(0, "a", nullptr);
        ctl->AddState(0, "b", nullptr);
        ctl->AddTransition(0, "a", "b", {{"p", c.mode, 4}});
        // Objects from earlier cases live on during the later ones, so each gets its own name and
        // its own controller.
        SceneObject& o = SceneObject::Create("c" + std::to_string(n++));
        Animator& animator = o.AddComponent<Animator>();
        animator.runtimeAnimatorController = ctl;
        animator.SetInteger("p", c.value);
        app.Step();
        EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).shortName, c.taken ? "b" : "a");
    }
}

TEST_F(AnimatorTest, CrossfadeMixesThePosesOverItsDuration) {
    Actor a = MakeActor("a");
    app.Step();
    a.animator->SetInteger("legs", 3);
    app.Step();  // the fade starts: all idle
    EXPECT_TRUE(a.animator->IsInTransition(0));
    // The target counts as the current state from the first frame of the fade, although the pose
    // is still entirely that of idle.
    EXPECT_EQ(a.animator->GetCurrentAnimatorStateInfo(0).shortName, "sit");
    ExpectRotation(*a.hips, {0, 0, 0}, "fade start");
    app.Step();  // 0.25 of 0.5 s
    ExpectRotation(*a.hips, {45, 0, 0}, "fade halfway");
    app.Step();
    EXPECT_FALSE(a.animator->IsInTransition(0));
    ExpectRotation(*a.hips, {90, 0, 0}, "fade done");
}

TEST_F(AnimatorTest, UpperLayerOverridesOnlyTheJointsItsClipAnimates) {
    Actor a = MakeActor("a");
    Quiet(a);
    a.animator->Play("walk");
    app.Step(2);
    // Walk turns the hips and swings the arm to 60, but the arm layer's idle holds the arm at 30.
    ExpectRotation(*a.hips, {0, 45, 0}, "hips from the legs");
    ExpectRotation(*a.arm, {0, 0, 30}, "arm from the arms");
    // An arm state that animates nothing leaves the arm to the legs layer.
    a.animator->Play("none", 1);
    app.Step();
    // The third frame of "walk" gives 67.5, so a Play on layer 1 has not disturbed the clock of
    // layer 0.
    ExpectRotation(*a.hips, {0, 67.5f, 0}, "hips still from the legs");
    ExpectRotation(*a.arm, {0, 0, 60}, "arm from the legs");
}

TEST_F(AnimatorTest, AdditiveLayerTurnsFurtherWithItsWeight) {
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddLayer("base");
    ctl->AddState(0, "pose", Hold("pose", kHips, {0, 40, 0}, true));
    // Additive at weight 0.5 adds half of the 20 degree turn to the base pose: 40 + 10 = 50.
    const int32_t extra = ctl->AddLayer("extra", 0.5f, AnimatorLayerBlendingMode::Additive);
    ctl->AddState(extra, "turn", Hold("turn", kHips, {0, 20, 0}, true));
    // Must come before MakeActor, which reads this member when it sets up the animator.
    controller = ctl;
    Actor a = MakeActor("a");
    app.Step();
    ExpectRotation(*a.hips, {0, 50, 0}, "base plus half the extra");
}

TEST_F(AnimatorTest, HasExitTimeWaitsForTheStateToPlayThrough) {
    Actor a = MakeActor("a");
    a.animator->SetInteger("arms", 7);
    app.Step();
    ASSERT_EQ(a.animator->GetCurrentAnimatorStateInfo(1).shortName, "wave");
    a.animator->SetInteger("arms", 5);
    // "wave" stands at 0 after the step that entered it, so these three frames bring it to 0.75.
    // The fourth reaches 1 and, in that same frame, switches to idle at time 0.
    for (int i = 0; i < 3; ++i) {
        app.Step();
        EXPECT_EQ(a.animator->GetCurrentAnimatorStateInfo(1).shortName, "wave") << "frame " << i;
    }
    app.Step();
    const AnimatorStateInfo info = a.animator->GetCurrentAnimatorStateInfo(1);
    EXPECT_EQ(info.shortName, "idle");
    EXPECT_EQ(info.normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, OneShotLeavesForItsExitTarget) {
    Actor a = MakeActor("a");
    a.animator->Play("bow", 1);
    // Three frames reach 0.75 and the fourth ends the clip. "arms" is 5 throughout, but the
    // transition on 5 leaves only from "wave", so the move to idle comes from the exit target.
    app.Step(3);
    EXPECT_EQ(a.animator->GetCurrentAnimatorStateInfo(1).shortName, "bow");
    ExpectRotation(*a.arm, {45, 0, 0}, "bowing");
    app.Step();
    EXPECT_EQ(a.animator->GetCurrentAnimatorStateInfo(1).shortName, "idle");
    ExpectRotation(*a.arm, {0, 0, 30}, "back to idle");
}

TEST_F(AnimatorTest, UnknownNamesLogOnceAndChangeNothing) {
    Actor a = MakeActor("a");
    a.animator->SetInteger("nope", 3);
    a.animator->SetInteger("nope", 4);
    EXPECT_EQ(a.animator->GetInteger("nope"), 0);
    a.animator->Play("nowhere", 0);
    // A layer that does not exist yields an info with an empty name, plus the error checked below.
    EXPECT_EQ(a.animator->GetCurrentAnimatorStateInfo(9).shortName, "");
    app.Step(2);
    int nopeErrors = 0;
    for (const LogLine& line : app.log()) {
        // The name is matched with its quotes. Two writes and one read used it, and together they
        // may log only one error.
        if (line.level == LogLevel::Error && line.text.find("\"nope\"") != std::string::npos) ++nopeErrors;
    }
    EXPECT_EQ(nopeErrors, 1);
    EXPECT_TRUE(app.LogContains("nowhere", LogLevel::Error));
    EXPECT_TRUE(app.LogContains("no layer 9", LogLevel::Error));
    EXPECT_EQ(a.animator->GetInteger("legs"), 5);
    EXPECT_EQ(a.animator->GetCurrentAnimatorStateInfo(0).shortName, "idle");
    // Two frames of 0.25 show that the failed Play neither restarted nor stopped idle.
    EXPECT_EQ(a.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, BadControllerContentIsRefused) {
    TestSupport::ErrorCapture errors;
    AnimatorController c;
    EXPECT_TRUE(c.AddParameter("p"));
    EXPECT_FALSE(c.AddParameter("p"));
    EXPECT_FALSE(c.AddState(0, "s", nullptr));  // no layer yet
    c.AddLayer("base");
    EXPECT_TRUE(c.AddState(0, "s", nullptr));
    EXPECT_FALSE(c.AddState(0, "s", nullptr));
    EXPECT_FALSE(c.AddTransition(0, "", "missing", {}));
    EXPECT_FALSE(c.AddTransition(0, "missing", "s", {}));
    EXPECT_FALSE(c.AddTransition(0, "", "s", {{"q", AnimatorConditionMode::Equals, 1}}));
    EXPECT_FALSE(c.SetDefaultState(0, "missing"));
    EXPECT_EQ(c.layers()[0].transitions.size(), 0u);
    // One error for each of the seven refused calls above. The broken clip is built after this
    // count, so nothing it reports is included.
    EXPECT_EQ(errors.errors.size(), 7u);
    const AnimationClip clip("broken", -1.0f, false);
    EXPECT_GT(clip.length(), 0.0f);
}

TEST_F(AnimatorTest, AnimatorsSharingAControllerKeepTheirOwnState) {
    Actor a = MakeActor("a");
    Actor b = MakeActor("b");
    app.Step();
    // The next three steps enter "walk" at 0 and then advance it to 0.5. The other actor has idled
    // for all four steps and so stands at 1.0.
    a.animator->SetInteger("legs", 1);
    app.Step(3);
    EXPECT_EQ(b.animator->GetInteger("legs"), 5);
    EXPECT_EQ(a.animator->GetCurrentAnimatorStateInfo(0).shortName, "walk");
    EXPECT_EQ(a.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_EQ(b.animator->GetCurrentAnimatorStateInfo(0).shortName, "idle");
    EXPECT_EQ(b.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    ExpectRotation(*a.hips, {0, 45, 0}, "a walks");
    ExpectRotation(*b.hips, {0, 0, 0}, "b stands");
}

TEST_F(AnimatorTest, SpeedScalesTheClock) {
    Actor a = MakeActor("a");
    // Half speed turns each 0.25 s frame into 0.125, so two frames give 0.25. Speed 0 then freezes
    // the clock where it is.
    a.animator->speed(0.5f);
    app.Step(2);
    EXPECT_EQ(a.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    a.animator->speed(0.0f);
    app.Step();
    EXPECT_EQ(a.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
}

TEST_F(AnimatorTest, PlayedThroughReadsExactlyOneDespiteSummedFrameTimes) {
    Actor a = MakeActor("a");
    Quiet(a);
    // A tenth of a second is no float step: ten of them sum to 1.0000001.
    a.animator->speed(0.4f);
    // 0.4 x 0.25 s is a tenth of the clip per frame, so ten frames play it once. The check below
    // is exact, so the summing error must not show.
    a.animator->Play("sit");
    app.Step(10);
    EXPECT_EQ(a.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
}

TEST_F(AnimatorTest, SteadyFramesDoNotGrowTheHeap) {
    Actor a = MakeActor("a");
    a.animator->SetInteger("legs", 3);
    a.animator->SetInteger("arms", 7);
    // Enters both states and carries the half-second fade past its end, so that whatever entering
    // and fading allocate is already in place when the measuring starts.
    app.Step(4);
    // Called directly so that the engine's own per-frame work stays out of the figure; this
    // catches buffers or lists that grow per frame, not ones freed within it.
    const int64_t before = Memory::HeapBytesInUse();
    for (int i = 0; i < 200; ++i) {
        // Writes back the value already there, which exercises the parameter lookup without
        // causing a change of state.
        a.animator->SetInteger("arms", a.animator->GetInteger("arms"));
        a.animator->Update();
        (void)a.animator->GetCurrentAnimatorStateInfo(1);
    }
    EXPECT_EQ(Memory::HeapBytesInUse(), before);
}

}  // namespace
}  // namespace Platform
