#pragma once

#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class SceneObject;

// Where a layer's current state stands. `normalizedTime` counts plays of the state's clip: 0 on
// entry, 1 once it has played through, and it keeps growing after that, for a looping state and
// for one that holds its last pose alike.
struct AnimatorStateInfo {
    std::string shortName;
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds of the state's clip
    bool loop = false;

    [[nodiscard]] bool IsName(std::string_view name) const { return shortName == name; }
};

// Plays a controller on the joints under its own object. Each animator keeps its own parameter
// values and playing states, so many actors can share one controller.
//
// Each frame, in the Update step: every layer's states advance by Time::deltaTime() * speed (times
// the state's own speed), the layer's transitions are checked once in declaration order (then a
// one-shot's exit target), and the pose is written to the joints' local rotations and positions.
// Layer 0 lays down its joints first, each higher layer then overrides (or adds to) the joints its
// clip animates. A joint that no current clip animates returns to the pose it had when the
// animator first bound it. The order against other components' Update is not fixed: a parameter
// set in another Update acts this frame or the next one, and code that must see the written pose
// reads it in LateUpdate.
//
// The current state switches as soon as a transition is taken; the state left behind only fades
// out over the crossfade (IsInTransition). A transition taken during a crossfade cuts the fading
// state and fades from the one that was current. A steady frame allocates nothing.
class Animator : public Component {
public:
    Animator();

    std::shared_ptr<AnimatorController> runtimeAnimatorController;

    // Playback rate of every layer; 1 is real time, 0 holds the pose.
    [[nodiscard]] float speed() const { return m_speed; }
    void speed(float value);

    // Parameters by name. An unknown name logs an error (once per name) and is ignored; reading one
    // gives 0.
    void SetInteger(std::string_view name, int32_t value);
    [[nodiscard]] int32_t GetInteger(std::string_view name);

    [[nodiscard]] int32_t layerCount();
    // An unknown layer logs an error once and gives an empty info.
    [[nodiscard]] AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layer);
    [[nodiscard]] bool IsInTransition(int32_t layer);
    // Jumps a layer into a state at once, without a crossfade, at that point of its clip.
    void Play(std::string_view stateName, int32_t layer = 0, float normalizedTime = 0.0f);

    void Update() override;

private:
    // The playing side of one layer.
    struct LayerRun {
        int32_t state = 0;
        float time = 0.0f;         // seconds into the state, after its speed
        int32_t fadingState = -1;  // the state being faded out, or -1
        float fadingTime = 0.0f;
        float fadeElapsed = 0.0f;
        float fadeDuration = 0.0f;
    };
    // One channel value of a joint as a layer or the whole pose has it.
    struct JointPose {
        Quaternion rotation{};
        Vector3 position{};
        bool hasRotation = false;
        bool hasPosition = false;
        // Written only to joints that some clip scales or fades (a UI element's opening).
        Vector3 scale{1.0f, 1.0f, 1.0f};
        float alpha = 1.0f;
        bool hasScale = false;
        bool hasAlpha = false;
    };
    struct Joint {
        std::string path;
        Handle<SceneObject> object;
        Quaternion restRotation{};
        Vector3 restPosition{};
        Vector3 restScale{1.0f, 1.0f, 1.0f};
        float restAlpha = 1.0f;
        bool scaled = false;
        bool faded = false;
    };

    // Binds parameter values and layer runs when the controller was replaced or has grown since;
    // false without one.
    bool EnsureBound();
    [[nodiscard]] bool BindingMatches() const;
    void BindController();
    void BindJoints();
    [[nodiscard]] int32_t JointIndex(const std::string& path);
    [[nodiscard]] bool ValidLayer(int32_t layer);
    void ReportOnce(const std::string& key, const std::string& message);

    void AdvanceLayer(size_t layer, float dt);
    void EvaluateTransitions(size_t layer);
    [[nodiscard]] bool ConditionsHold(const ResolvedTransition& transition) const;
    void Enter(size_t layer, int32_t state, float fade);
    [[nodiscard]] float StateLength(size_t layer, int32_t state) const;
    [[nodiscard]] float NormalizedTime(size_t layer, int32_t state, float time) const;

    void SampleState(size_t layer, int32_t state, float time, std::vector<JointPose>& into);
    void ComposeLayer(size_t layer);
    void WritePose();

    // Held so that a replaced controller's address cannot come back as a new one's.
    std::shared_ptr<AnimatorController> m_bound;
    bool m_jointsBound = false;
    float m_speed = 1.0f;
    std::vector<int32_t> m_values;
    std::vector<LayerRun> m_runs;
    std::vector<Joint> m_joints;
    // Per layer, per state: the joint each of the clip's curves drives (-1: not found).
    std::vector<std::vector<std::vector<int32_t>>> m_curveJoints;
    // Pose buffers, sized once per binding.
    std::vector<JointPose> m_pose;
    std::vector<JointPose> m_current;
    std::vector<JointPose> m_fading;
    std::vector<std::string> m_reported;
};

}  // namespace Platform
