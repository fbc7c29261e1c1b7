/*
 * Builds the actor's motions from keyframe tables written in code and wires them into one
 * animation controller. Each motion function fills a small chained builder with joint rotations
 * and hip offsets and hands back the finished clip. The controller then gets a legs layer and an
 * arms layer, with a table for each that pairs motion codes with states and clips. Setting a
 * layer's integer parameter to a code moves that layer to the matching state. The controller is
 * built on the first request, and later callers get the same one, so the clips are shared as well.
 */
#include "content/ActorAnimation.h"

#include "content/ActorMeshes.h"
#include "platform/animation/AnimationClip.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace Cupidora::Content {

using Platform::AnimationClip;
using Platform::AnimatorCondition;
using Platform::AnimatorConditionMode;
using Platform::AnimatorController;
using Platform::Vector3;

namespace {

// Joint paths under the model object.
constexpr const char* kHips = "hips";
// Each path spells out the whole parent chain, so renaming one joint changes the paths of the
// joints below it too. Arms and head hang from the spine and follow its bends; the legs hang from
// the hips and do not.
constexpr const char* kSpine = "hips/spine";
constexpr const char* kHead = "hips/spine/neck/head";
constexpr const char* kUpperArmL = "hips/spine/upper_arm_l";
constexpr const char* kLowerArmL = "hips/spine/upper_arm_l/lower_arm_l";
constexpr const char* kUpperArmR = "hips/spine/upper_arm_r";
constexpr const char* kLowerArmR = "hips/spine/upper_arm_r/lower_arm_r";
constexpr const char* kUpperLegL = "hips/upper_leg_l";
constexpr const char* kLowerLegL = "hips/upper_leg_l/lower_leg_l";
constexpr const char* kUpperLegR = "hips/upper_leg_r";
constexpr const char* kLowerLegR = "hips/upper_leg_r/lower_leg_r";

// Angles in degrees, model axes, the actor facing -x with its right side on +z. Roll (z) swings
// a limb forward (negative) or back (positive) and bends the spine and head forward (positive);
// pitch (x) lifts the right arm out to its side when negative and the left arm when positive.
using Keys = std::initializer_list<std::pair<float, Vector3>>;

// The left side's keys from the right side's: the side lift turns the other way.
Vector3 Mirror(Vector3 e) { return {-e.x, -e.y, e.z}; }

// Chained builder around one AnimationClip. In a looping clip the first and last keys of a track
// must be equal, or the joint jumps at the seam; one-shot clips end either on zero keys (back to
// rest) or on the pose they hold.
class Clip {
public:
    // Smoothing is set for the clip as a whole, so all motions built here share it and no single
    // track chooses for itself.
    Clip(const char* name, float length, bool loop)
        : m_clip(std::make_shared<AnimationClip>(name, length, loop)) {
        m_clip->smooth(true);
    }
    // Keys are appended, not replaced, so a path may be passed again with later times; Dance()
    // adds its tracks one key at a time that way.
    Clip& Rot(const char* path, Keys keys) {
        for (const auto& [t, e] : keys) m_clip->AddRotationKey(path, t, e);
        return *this;
    }
    // Both arms (or legs) from the right side's keys.
    Clip& Both(const char* right, const char* left, Keys keys) {
        // A right key of {25, 0, -60} becomes {-25, 0, -60} on the left: the roll stays, so both
        // limbs swing forward together, while the pitch flips, so both move inward. Limbs that
        // alternate, as in walking, need separate Rot calls.
        for (const auto& [t, e] : keys) {
            m_clip->AddRotationKey(right, t, e);
            m_clip->AddRotationKey(left, t, Mirror(e));
        }
        return *this;
    }
    // Hips offsets from their rest place.
    Clip& Hips(Keys offsets) {
        // A position key holds the joint's full place, not an offset, so the rest position from
        // ActorMeshes is added; an offset of {} therefore lands exactly on the rest place. The
        // unqualified kHips is the joint path, the qualified one the position.
        for (const auto& [t, d] : offsets) m_clip->AddPositionKey(kHips, t, ActorMeshes::kHips + d);
        return *this;
    }
    // The returned pointer shares ownership, so the clip outlives the temporary builder at the end
    // of a chain, and its const type closes it to further keys.
    [[nodiscard]] std::shared_ptr<const AnimationClip> done() const { return m_clip; }

private:
    // Kept non-const while keys are being added; done() hands it out as const.
    std::shared_ptr<AnimationClip> m_clip;
};

// ---- Legs layer.

std::shared_ptr<const AnimationClip> LegsIdle() {
    // A slow breath: the hips sink by 0.006 and the spine bends 2 degrees at mid-loop. The 3.0
    // length equals that of the arms idle, so the two layers breathe at the same rate.
    return Clip("legs idle", 3.0f, true)
        .Hips({{0.0f, {}}, {1.5f, {0.0f, -0.006f, 0.0f}}, {3.0f, {}}})
        .Rot(kSpine, {{0.0f, {}}, {1.5f, {0.0f, 0.0f, 2.0f}}, {3.0f, {}}})
        .done();
}

// Two steps per loop. The left leg repeats the right leg's keys half a loop (0.4) later: the right
// knee bends most, 45, at 0.6 and the left one at 0.2, each while its thigh swings forward. The
// hips rise at those same times, when the thighs pass under the body.
std::shared_ptr<const AnimationClip> LegsWalk() {
    return Clip("legs walk", 0.8f, true)
        .Rot(kUpperLegR, {{0.0f, {0, 0, -25}}, {0.4f, {0, 0, 25}}, {0.8f, {0, 0, -25}}})
        .Rot(kUpperLegL, {{0.0f, {0, 0, 25}}, {0.4f, {0, 0, -25}}, {0.8f, {0, 0, 25}}})
        .Rot(kLowerLegR, {{0.0f, {0, 0, 5}},
                          {0.2f, {0, 0, 10}},
                          {0.4f, {0, 0, 20}},
                          {0.6f, {0, 0, 45}},
                          {0.8f, {0, 0, 5}}})
        .Rot(kLowerLegL, {{0.0f, {0, 0, 20}},
                          {0.2f, {0, 0, 45}},
                          {0.4f, {0, 0, 5}},
                          {0.6f, {0, 0, 10}},
                          {0.8f, {0, 0, 20}}})
        .Hips({{0.0f, {}}, {0.2f, {0, 0.015f, 0}}, {0.4f, {}}, {0.6f, {0, 0.015f, 0}}, {0.8f, {}}})
        .Rot(kSpine, {{0.0f, {0, 5, 3}}, {0.4f, {0, -5, 3}}, {0.8f, {0, 5, 3}}})
        .done();
}

// The walk's scheme at 0.5 per loop, with the legs half a loop (0.25) apart. The right knee folds
// to 95 at 0.375, midway through the thigh's swing from 35 to -45, and the left at 0.125. The
// spine keeps a 12 degree lean, against 3 when walking.
std::shared_ptr<const AnimationClip> LegsRun() {
    return Clip("legs run", 0.5f, true)
        .Rot(kUpperLegR, {{0.0f, {0, 0, -45}}, {0.25f, {0, 0, 35}}, {0.5f, {0, 0, -45}}})
        .Rot(kUpperLegL, {{0.0f, {0, 0, 35}}, {0.25f, {0, 0, -45}}, {0.5f, {0, 0, 35}}})
        .Rot(kLowerLegR, {{0.0f, {0, 0, 15}}, {0.25f, {0, 0, 30}}, {0.375f, {0, 0, 95}}, {0.5f, {0, 0, 15}}})
        .Rot(kLowerLegL, {{0.0f, {0, 0, 30}}, {0.125f, {0, 0, 95}}, {0.25f, {0, 0, 15}}, {0.5f, {0, 0, 30}}})
        .Hips({{0.0f, {0, -0.01f, 0}},
               {0.125f, {0, 0.03f, 0}},
               {0.25f, {0, -0.01f, 0}},
               {0.375f, {0, 0.03f, 0}},
               {0.5f, {0, -0.01f, 0}}})
        .Rot(kSpine, {{0.0f, {0, 6, 12}}, {0.25f, {0, -6, 12}}, {0.5f, {0, 6, 12}}})
        .done();
}

// A shin's angle is relative to its thigh, so -88 and 88 cancel and leave the shin upright; change
// one and the other must follow. Equal keys at both ends hold the legs and hips still while the
// spine sways a little.
std::shared_ptr<const AnimationClip> LegsSit() {
    // Thighs level and shins down, the hips lowered onto a seat about 0.38 high.
    return Clip("legs sit", 2.0f, true)
        .Hips({{0.0f, {0, -0.25f, 0}}, {2.0f, {0, -0.25f, 0}}})
        .Both(kUpperLegR, kUpperLegL, {{0.0f, {0, 0, -88}}, {2.0f, {0, 0, -88}}})
        .Both(kLowerLegR, kLowerLegL, {{0.0f, {0, 0, 88}}, {2.0f, {0, 0, 88}}})
        .Rot(kSpine, {{0.0f, {0, 0, -4}}, {1.0f, {0, 0, -2}}, {2.0f, {0, 0, -4}}})
        .done();
}

// Made to run together with ArmsPickUp(), which has the same length, so both layers need code 32
// at the same moment. The hips also move 0.06 back (+x), against the weight of the bent back, and
// the final zero keys return the body to rest.
std::shared_ptr<const AnimationClip> LegsPickUp() {
    // A deep crouch with the back bent, held while the hands reach the ground, then up again.
    return Clip("legs pick up", 2.0f, false)
        .Hips({{0.0f, {}}, {0.5f, {0.06f, -0.31f, 0}}, {1.3f, {0.06f, -0.31f, 0}}, {2.0f, {}}})
        .Both(kUpperLegR, kUpperLegL, {{0.0f, {}}, {0.5f, {0, 0, -85}}, {1.3f, {0, 0, -85}}, {2.0f, {}}})
        .Both(kLowerLegR, kLowerLegL, {{0.0f, {}}, {0.5f, {0, 0, 120}}, {1.3f, {0, 0, 120}}, {2.0f, {}}})
        .Rot(kSpine, {{0.0f, {}}, {0.5f, {0, 0, 35}}, {1.3f, {0, 0, 30}}, {2.0f, {}}})
        .done();
}

// ---- Arms layer.

std::shared_ptr<const AnimationClip> ArmsIdle() {
    // The head is moved here and not in the legs idle: in this file head keys belong to clips of
    // the arms layer.
    return Clip("arms idle", 3.0f, true)
        .Both(kUpperArmR, kUpperArmL, {{0.0f, {-4, 0, 0}}, {1.5f, {-6, 0, -3}}, {3.0f, {-4, 0, 0}}})
        .Both(kLowerArmR, kLowerArmL, {{0.0f, {0, 0, -8}}, {1.5f, {0, 0, -13}}, {3.0f, {0, 0, -8}}})
        .Rot(kHead, {{0.0f, {}}, {1.5f, {3, 0, -2}}, {3.0f, {}}})
        .done();
}

// Each arm goes against its own leg: at 0 the right arm is 22 back while the right thigh is 25
// forward. That holds only while the length matches the legs walk. The upper arms alternate, so
// their side lift is mirrored by hand, -4 and 4.
std::shared_ptr<const AnimationClip> ArmsWalk() {
    return Clip("arms walk", 0.8f, true)
        .Rot(kUpperArmR, {{0.0f, {-4, 0, 22}}, {0.4f, {-4, 0, -22}}, {0.8f, {-4, 0, 22}}})
        .Rot(kUpperArmL, {{0.0f, {4, 0, -22}}, {0.4f, {4, 0, 22}}, {0.8f, {4, 0, -22}}})
        .Both(kLowerArmR, kLowerArmL, {{0.0f, {0, 0, -15}}, {0.8f, {0, 0, -15}}})
        .done();
}

// The same counter-swing as the walk, timed to the 0.5 of the legs run, with the elbows locked at
// 75.
std::shared_ptr<const AnimationClip> ArmsRun() {
    return Clip("arms run", 0.5f, true)
        .Rot(kUpperArmR, {{0.0f, {-8, 0, 40}}, {0.25f, {-8, 0, -45}}, {0.5f, {-8, 0, 40}}})
        .Rot(kUpperArmL, {{0.0f, {8, 0, -45}}, {0.25f, {8, 0, 40}}, {0.5f, {8, 0, -45}}})
        .Both(kLowerArmR, kLowerArmL, {{0.0f, {0, 0, -75}}, {0.5f, {0, 0, -75}}})
        .done();
}

// A still pose: two equal keys per track span the loop. The upper arm's 30 and the elbow's 45 add
// up to forearms about 75 degrees forward of hanging, above the level thighs.
std::shared_ptr<const AnimationClip> ArmsSit() {
    return Clip("arms sit", 2.0f, true)
        .Both(kUpperArmR, kUpperArmL, {{0.0f, {-5, 0, -30}}, {2.0f, {-5, 0, -30}}})
        .Both(kLowerArmR, kLowerArmL, {{0.0f, {0, 0, -45}}, {2.0f, {0, 0, -45}}})
        .done();
}

// The reach is deepest at 1.0, inside the crouch that LegsPickUp() holds from 0.5 to 1.3. The
// elbows then fold to 60 by 1.4, so the hands come up as the body starts to rise. The positive
// right pitch draws the hands inward.
std::shared_ptr<const AnimationClip> ArmsPickUp() {
    return Clip("arms pick up", 2.0f, false)
        .Both(kUpperArmR, kUpperArmL,
              {{0.0f, {}}, {0.5f, {8, 0, -55}}, {1.0f, {8, 0, -60}}, {1.4f, {8, 0, -40}}, {2.0f, {}}})
        .Both(kLowerArmR, kLowerArmL,
              {{0.0f, {}}, {0.5f, {0, 0, -10}}, {1.0f, {0, 0, -10}}, {1.4f, {0, 0, -60}}, {2.0f, {}}})
        .Rot(kHead, {{0.0f, {}}, {0.5f, {0, 0, 15}}, {1.3f, {0, 0, 10}}, {2.0f, {}}})
        .done();
}

// A big wave of the right hand over the head, the forearm swinging side to side.
std::shared_ptr<const AnimationClip> Wave() {
    // The upper arm lifts sideways to 160, nearly straight up, and stays there from 0.3 to 1.3
    // while the forearm swings between 30 and 0 every 0.2. Zero keys at both ends let the gesture
    // start from rest and finish there.
    return Clip("wave", 1.6f, false)
        .Rot(kUpperArmR, {{0.0f, {}}, {0.3f, {-160, 0, -10}}, {1.3f, {-160, 0, -10}}, {1.6f, {}}})
        .Rot(kLowerArmR, {{0.0f, {}},
                          {0.3f, {-30, 0, 0}},
                          {0.5f, {0, 0, 0}},
                          {0.7f, {-30, 0, 0}},
                          {0.9f, {0, 0, 0}},
                          {1.1f, {-30, 0, 0}},
                          {1.3f, {-15, 0, 0}},
                          {1.6f, {}}})
        .Rot(kUpperArmL, {{0.0f, {}}, {0.3f, {6, 0, 0}}, {1.3f, {6, 0, 0}}, {1.6f, {}}})
        .Rot(kHead, {{0.0f, {}}, {0.3f, {-8, 0, 0}}, {1.3f, {-8, 0, 0}}, {1.6f, {}}})
        .done();
}

// Hands meet in front of the chest, three claps.
std::shared_ptr<const AnimationClip> Clap() {
    // The tracks are added to a named builder in separate statements; the result is the same as
    // with a chain.
    Clip clip("clap", 1.6f, false);
    clip.Both(kUpperArmR, kUpperArmL, {{0.0f, {}}, {0.25f, {25, 0, -60}}, {1.35f, {25, 0, -60}}, {1.6f, {}}});
    // The upper arms hold still in front while the forearm pitch alternates between 5 and 35 every
    // 0.15. Mirrored on the left, the larger pitch turns both forearms inward until the hands
    // meet, and the smaller one parts them.
    clip.Both(kLowerArmR, kLowerArmL,
              {{0.0f, {}},
               {0.25f, {5, 0, -20}},
               {0.4f, {35, 0, -20}},
               {0.55f, {5, 0, -20}},
               {0.7f, {35, 0, -20}},
               {0.85f, {5, 0, -20}},
               {1.0f, {35, 0, -20}},
               {1.15f, {5, 0, -20}},
               {1.3f, {35, 0, -20}},
               {1.45f, {0, 0, -10}},
               {1.6f, {}}});
    clip.Rot(kHead, {{0.0f, {}}, {0.4f, {0, 0, -5}}, {1.3f, {0, 0, -5}}, {1.6f, {}}});
    return clip.done();
}

// Elbows out, forearms and palms up, head tipped: "who knows?"
std::shared_ptr<const AnimationClip> Shrug() {
    // The pose is reached by 0.35 and held to 1.0. The upper arms go 30 out to the sides, and the
    // forearms fold up by 75 and turn 35 further outward.
    return Clip("shrug", 1.4f, false)
        .Both(kUpperArmR, kUpperArmL, {{0.0f, {}}, {0.35f, {-30, 0, -12}}, {1.0f, {-30, 0, -12}}, {1.4f, {}}})
        .Both(kLowerArmR, kLowerArmL, {{0.0f, {}}, {0.35f, {-35, 0, -75}}, {1.0f, {-35, 0, -75}}, {1.4f, {}}})
        .Rot(kHead, {{0.0f, {}}, {0.35f, {12, 0, 0}}, {1.0f, {12, 0, 0}}, {1.4f, {}}})
        .done();
}

// A startled step back, leaning away with both hands up by the face; the pose is held.
std::shared_ptr<const AnimationClip> Shocked() {
    // The last keys are the held pose rather than zero, so the actor stays recoiled until the code
    // changes. The step moves the hips joint 0.14 back and leaves the model object where it is.
    // The right leg swings back with a bent knee, then plants as the hips settle at 0.45.
    return Clip("shocked", 1.0f, false)
        .Hips({{0.0f, {}}, {0.2f, {0.06f, 0.03f, 0}}, {0.45f, {0.14f, -0.01f, 0}}, {1.0f, {0.14f, 0, 0}}})
        .Rot(kSpine, {{0.0f, {}}, {0.3f, {0, 0, -14}}, {1.0f, {0, 0, -10}}})
        .Rot(kHead, {{0.0f, {}}, {0.3f, {0, 0, -12}}, {1.0f, {0, 0, -8}}})
        .Both(kUpperArmR, kUpperArmL, {{0.0f, {}}, {0.25f, {-35, 0, -80}}, {1.0f, {-30, 0, -75}}})
        .Both(kLowerArmR, kLowerArmL, {{0.0f, {}}, {0.25f, {0, 0, -95}}, {1.0f, {0, 0, -90}}})
        .Rot(kUpperLegR, {{0.0f, {}}, {0.2f, {0, 0, 18}}, {0.45f, {0, 0, 12}}, {1.0f, {0, 0, 10}}})
        .Rot(kLowerLegR, {{0.0f, {}}, {0.2f, {0, 0, 30}}, {0.45f, {0, 0, 8}}, {1.0f, {0, 0, 5}}})
        .Rot(kUpperLegL, {{0.0f, {}}, {0.45f, {0, 0, -8}}, {1.0f, {0, 0, -6}}})
        .done();
}

// Bouncing from side to side with the arms pumping in turn, four beats.
std::shared_ptr<const AnimationClip> Dance() {
    // A named builder, because the loop appends one key to each track per turn.
    Clip clip("dance", 2.4f, false);
    // Eight intervals of 0.3 make up the clip's 2.4; the beat, the loop bound and the length have
    // to change together.
    constexpr float kBeat = 0.3f;
    for (int32_t i = 0; i <= 8; ++i) {
        const float t = kBeat * static_cast<float>(i);
        // The first and last keys are all zero, so the dance leaves the rest pose and comes back
        // to it.
        const bool end = i == 0 || i == 8;
        // Odd keys raise the right arm, even ones the left. At i = 3 (time 0.9) the right arm is
        // at 155 and the left at 50; at i = 4 they trade places.
        const bool rightUp = i % 2 == 1;
        // The sway repeats every four keys: i = 1 and 5 give 0.04 to the right (+z), 3 and 7 give
        // 0.04 to the left, and even keys pass through the middle.
        const float side = (i % 4 == 1) ? 0.04f : ((i % 4 == 3) ? -0.04f : 0.0f);
        clip.Hips({{t, end ? Vector3{} : Vector3{0, rightUp ? -0.03f : 0.0f, side}}});
        // The arms differ on each beat, so Both() does not fit here and the left arm's pitch has
        // its sign turned by hand.
        clip.Rot(kUpperArmR, {{t, end ? Vector3{} : (rightUp ? Vector3{-155, 0, 0} : Vector3{-50, 0, -25})}});
        clip.Rot(kUpperArmL, {{t, end ? Vector3{} : (rightUp ? Vector3{50, 0, -25} : Vector3{155, 0, 0})}});
        clip.Both(kLowerArmR, kLowerArmL, {{t, end ? Vector3{} : Vector3{0, 0, -25}}});
        clip.Rot(kSpine, {{t, end ? Vector3{} : Vector3{rightUp ? -6.0f : 6.0f, 0, 0}}});
        clip.Rot(kLowerLegR, {{t, end ? Vector3{} : Vector3{0, 0, rightUp ? 25.0f : 0.0f}}});
        clip.Rot(kLowerLegL, {{t, end ? Vector3{} : Vector3{0, 0, rightUp ? 0.0f : 25.0f}}});
        clip.Rot(kHead, {{t, end ? Vector3{} : Vector3{rightUp ? -8.0f : 8.0f, 0, 0}}});
    }
    return clip.done();
}

// Head down, shoulders slumped: held after a miss.
std::shared_ptr<const AnimationClip> Sulk() {
    // Two keys per track: a slow sink over one second into the pose that is then held. The arms'
    // pitch of 10 draws them in toward the body.
    return Clip("sulk", 1.0f, false)
        .Rot(kHead, {{0.0f, {}}, {1.0f, {0, 0, 25}}})
        .Rot(kSpine, {{0.0f, {}}, {1.0f, {0, 0, 12}}})
        .Both(kUpperArmR, kUpperArmL, {{0.0f, {}}, {1.0f, {10, 0, -10}}})
        .Both(kLowerArmR, kLowerArmL, {{0.0f, {}}, {1.0f, {0, 0, -25}}})
        .done();
}

// Leaning in with both hands forward, prying in short jerks.
std::shared_ptr<const AnimationClip> Steal() {
    // The hands jerk as the upper arms push from 65 to 75 and the elbows fold from 20 to 40 at
    // mid-loop. The hips and legs have no keys here, so the legs layer goes on moving them.
    return Clip("steal", 1.0f, true)
        .Rot(kSpine, {{0.0f, {0, 0, 15}}, {1.0f, {0, 0, 15}}})
        .Both(kUpperArmR, kUpperArmL, {{0.0f, {10, 0, -65}}, {0.5f, {10, 0, -75}}, {1.0f, {10, 0, -65}}})
        .Both(kLowerArmR, kLowerArmL, {{0.0f, {0, 0, -20}}, {0.5f, {0, 0, -40}}, {1.0f, {0, 0, -20}}})
        .done();
}

// Crouch, leap with both arms flung up, land; again and again.
std::shared_ptr<const AnimationClip> JumpForJoy() {
    // The hips dip at 0.15, peak 0.18 above rest at 0.45 and dip again on landing at 0.75. Hips
    // and legs are keyed as well, so this clip replaces the legs layer for the jump. The arms
    // begin and end at 20 out, not at rest, which suits a loop as both ends agree.
    return Clip("jump for joy", 1.0f, true)
        .Hips({{0.0f, {}},
               {0.15f, {0, -0.07f, 0}},
               {0.45f, {0, 0.18f, 0}},
               {0.75f, {0, -0.05f, 0}},
               {1.0f, {}}})
        .Both(kUpperLegR, kUpperLegL,
              {{0.0f, {}}, {0.15f, {0, 0, -30}}, {0.45f, {0, 0, -20}}, {0.75f, {0, 0, -25}}, {1.0f, {}}})
        .Both(kLowerLegR, kLowerLegL,
              {{0.0f, {}}, {0.15f, {0, 0, 50}}, {0.45f, {0, 0, 40}}, {0.75f, {0, 0, 45}}, {1.0f, {}}})
        .Rot(kSpine, {{0.0f, {}}, {0.15f, {0, 0, 10}}, {0.45f, {0, 0, -8}}, {0.75f, {0, 0, 8}}, {1.0f, {}}})
        .Both(kUpperArmR, kUpperArmL,
              {{0.0f, {-20, 0, 0}},
               {0.15f, {-10, 0, 10}},
               {0.45f, {-165, 0, 0}},
               {0.75f, {-40, 0, 0}},
               {1.0f, {-20, 0, 0}}})
        .Both(kLowerArmR, kLowerArmL, {{0.0f, {}}, {0.45f, {0, 0, -20}}, {1.0f, {}}})
        .Rot(kHead, {{0.0f, {}}, {0.45f, {0, 0, -12}}, {1.0f, {}}})
        .done();
}

// A polite bow with a hand on the belly.
std::shared_ptr<const AnimationClip> Bow() {
    // The arms are children of the spine and travel with the 35 degree bend, so their keys
    // describe the pose relative to the chest. The right forearm folds across the front, the left
    // arm goes 20 back, and the hips shift slightly backward for balance.
    return Clip("bow", 1.6f, false)
        .Hips({{0.0f, {}}, {0.4f, {0.03f, 0, 0}}, {1.1f, {0.03f, 0, 0}}, {1.6f, {}}})
        .Rot(kSpine, {{0.0f, {}}, {0.4f, {0, 0, 35}}, {1.1f, {0, 0, 35}}, {1.6f, {}}})
        .Rot(kHead, {{0.0f, {}}, {0.4f, {0, 0, 10}}, {1.1f, {0, 0, 10}}, {1.6f, {}}})
        .Rot(kUpperArmR, {{0.0f, {}}, {0.4f, {15, 0, -35}}, {1.1f, {15, 0, -35}}, {1.6f, {}}})
        .Rot(kLowerArmR, {{0.0f, {}}, {0.4f, {0, 0, -80}}, {1.1f, {0, 0, -80}}, {1.6f, {}}})
        .Rot(kUpperArmL, {{0.0f, {}}, {0.4f, {0, 0, 20}}, {1.1f, {0, 0, 20}}, {1.6f, {}}})
        .done();
}

// Palms together before the chest, head bowed a little, breathing.
std::shared_ptr<const AnimationClip> Pray() {
    // The forearm pitch of 70, mirrored on the left, brings the palms together. The breathing is a
    // 3 degree lift of the upper arms and a 4 degree nod, both returning to their start at 2.0.
    return Clip("pray", 2.0f, true)
        .Both(kUpperArmR, kUpperArmL, {{0.0f, {25, 0, -30}}, {1.0f, {25, 0, -33}}, {2.0f, {25, 0, -30}}})
        .Both(kLowerArmR, kLowerArmL, {{0.0f, {70, 0, -50}}, {1.0f, {70, 0, -50}}, {2.0f, {70, 0, -50}}})
        .Rot(kHead, {{0.0f, {0, 0, 8}}, {1.0f, {0, 0, 12}}, {2.0f, {0, 0, 8}}})
        .done();
}

// Both hands at the eyes, head down, sobbing.
std::shared_ptr<const AnimationClip> Cry() {
    // Forearms, head and spine go through two sobs per loop, at 0.3 and 0.9, while the raised
    // upper arms drift just once.
    return Clip("cry", 1.2f, true)
        .Both(kUpperArmR, kUpperArmL, {{0.0f, {0, 0, -115}}, {0.6f, {0, 0, -112}}, {1.2f, {0, 0, -115}}})
        .Both(kLowerArmR, kLowerArmL,
              {{0.0f, {35, 0, -30}},
               {0.3f, {30, 0, -34}},
               {0.6f, {35, 0, -30}},
               {0.9f, {30, 0, -34}},
               {1.2f, {35, 0, -30}}})
        .Rot(kHead, {{0.0f, {0, 0, 14}},
                     {0.3f, {0, 0, 18}},
                     {0.6f, {0, 0, 14}},
                     {0.9f, {0, 0, 18}},
                     {1.2f, {0, 0, 14}}})
        .Rot(
            kSpine,
            {{0.0f, {0, 0, 8}}, {0.3f, {0, 0, 11}}, {0.6f, {0, 0, 8}}, {0.9f, {0, 0, 11}}, {1.2f, {0, 0, 8}}})
        .done();
}

// One row of a layer's table, tying a motion code to a state and its clip.
struct StateEntry {
    // Compared with the layer's parameter, so a code may appear once per table; a second row with
    // it would compete for the same value.
    int32_t code;
    const char* name;
    std::shared_ptr<const AnimationClip> clip;  // none: the rest pose
};

// Creates a layer named after the parameter that drives it, then its states, then the transitions
// between them. The table needs a row named "idle", which becomes the starting state.
void AddLayer(AnimatorController& controller, std::string_view parameter,
              const std::vector<StateEntry>& states) {
    const int32_t layer = controller.AddLayer(std::string(parameter));
    // All states go in before any transition, since transitions refer to them by name.
    for (const StateEntry& s : states) controller.AddState(layer, s.name, s.clip);
    controller.SetDefaultState(layer, "idle");
    // From any state to the state of the code the parameter holds; a short crossfade keeps the
    // switch soft, and no state restarts itself while its code stays.
    for (const StateEntry& s : states) {
        // The empty source name stands for any state. With the parameter at 2, just the row with
        // code 2 matches; a code without a row, such as 7 on the legs layer, matches nothing and
        // the layer stays where it is.
        controller.AddTransition(
            layer, "", s.name,
            {AnimatorCondition{std::string(parameter), AnimatorConditionMode::Equals, s.code}}, 0.15f);
    }
}

std::shared_ptr<AnimatorController> BuildController() {
    auto controller = std::make_shared<AnimatorController>("Actor");
    // Both parameters start at the idle code, in step with each layer's default state, so a new
    // actor does not begin with a transition.
    controller->AddParameter(std::string(ActorAnimation::kLegs), ActorAnimation::kIdleCode);
    controller->AddParameter(std::string(ActorAnimation::kArms), ActorAnimation::kIdleCode);
    // Legs go first: kLegsLayer is 0 and kArmsLayer is 1, and those indexes follow the order of
    // these two calls. Code 0 has no clip and gives the rest pose.
    AddLayer(*controller, ActorAnimation::kLegs,
             {{5, "idle", LegsIdle()},
              {0, "change state", nullptr},
              {1, "walk", LegsWalk()},
              {2, "run", LegsRun()},
              {3, "sit", LegsSit()},
              {32, "pick up", LegsPickUp()}});
    // Codes 0, 1, 2, 3, 5 and 32 appear in both tables, so whole-body motions can set both
    // parameters alike; the remaining codes are gestures of the arms layer alone.
    AddLayer(*controller, ActorAnimation::kArms,
             {{5, "idle", ArmsIdle()},
              {0, "change state", nullptr},
              {1, "walk", ArmsWalk()},
              {2, "run", ArmsRun()},
              {3, "sit", ArmsSit()},
              {7, "wave", Wave()},
              {8, "clap", Clap()},
              {10, "shrug", Shrug()},
              {14, "shocked", Shocked()},
              {16, "dance", Dance()},
              {17, "sulk", Sulk()},
              {22, "steal", Steal()},
              {28, "jump for joy", JumpForJoy()},
              {32, "pick up", ArmsPickUp()},
              {33, "bow", Bow()},
              {50, "pray", Pray()},
              {51, "cry", Cry()}});
    return controller;
}

}  // namespace

const std::shared_ptr<AnimatorController>& ActorAnimation::SharedController() {
    // A function-local static is initialised once even if threads race for the first call. The
    // controller behind it is not const, so a change made through the pointer reaches all actors
    // that use it.
    static const std::shared_ptr<AnimatorController> controller = BuildController();
    return controller;
}

}  // namespace Cupidora::Content
