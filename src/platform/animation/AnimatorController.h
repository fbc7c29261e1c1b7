#pragma once

#include "platform/animation/AnimationClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// An integer parameter and the value every animator starts with.
struct AnimatorControllerParameter {
    std::string name;
    int32_t defaultInt = 0;
};

enum class AnimatorConditionMode : int32_t { Equals = 0, NotEqual = 1, Greater = 2, Less = 3 };

// "parameter <mode> threshold", the test a transition makes on an animator's integer.
struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::Equals;
    int32_t threshold = 0;
};

// A named state of a layer. A state without a clip animates nothing and counts one second for its
// normalized time. A one-shot names `exitTarget`: once it has played through (normalized time 1)
// and no transition has fired, the layer moves on there, crossfading over `exitDuration` seconds.
struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
    std::string exitTarget;
    float exitDuration = 0.0f;
};

// A way out of a state (`from` empty: out of any state) into `to`, taken when every condition
// holds. `duration` is the crossfade in seconds (0: a cut). With `hasExitTime` the source state must
// have reached normalized time 1 first. Into the layer's own current state only with
// `canTransitionToSelf`, so a condition that stays true does not restart the state every frame.
struct AnimatorStateTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float duration = 0.0f;
    bool hasExitTime = false;
    bool canTransitionToSelf = false;
};

// How a layer's pose meets the layers below it: Override replaces the joints its current clip
// animates and leaves the others to the lower layers; Additive turns and moves those joints further
// by its clip's values.
enum class AnimatorLayerBlendingMode : int32_t { Override = 0, Additive = 1 };

// A transition with its names looked up, as the animator evaluates it every frame.
struct ResolvedTransition {
    struct Condition {
        int32_t parameter = 0;
        AnimatorConditionMode mode = AnimatorConditionMode::Equals;
        int32_t threshold = 0;
    };
    int32_t from = -1;  // -1: any state
    int32_t to = 0;
    std::vector<Condition> conditions;
    float duration = 0.0f;
    bool hasExitTime = false;
    bool canTransitionToSelf = false;
};

// One layer: its states (the first one added is the default until another is named), and its
// transitions in declaration order. `weight` in [0, 1] mixes the layer over the ones below.
struct AnimatorControllerLayer {
    std::string name;
    float weight = 1.0f;
    AnimatorLayerBlendingMode blendingMode = AnimatorLayerBlendingMode::Override;
    std::vector<AnimatorState> states;
    std::vector<int32_t> exitTargets;  // per state: index of its exit target, or -1 (none or unknown)
    int32_t defaultState = 0;
    std::vector<ResolvedTransition> transitions;
};

// The shared asset behind animators: parameters, layers, states and transitions. Content builds it
// once; every animator that uses it keeps its own parameter values and playing states. Names are
// looked up here, when the asset is built, so an animator's frame compares only indices. Build
// states before the transitions that name them; anything that names an unknown item is refused
// with an error.
class AnimatorController {
public:
    explicit AnimatorController(std::string name = "AnimatorController");

    [[nodiscard]] const std::string& name() const { return m_name; }

    // False (and an error) for a name already declared.
    bool AddParameter(std::string name, int32_t defaultValue = 0);
    // The new layer's index.
    int32_t AddLayer(std::string name, float weight = 1.0f,
                     AnimatorLayerBlendingMode mode = AnimatorLayerBlendingMode::Override);
    // False (and an error) for an unknown layer or a name already in that layer. An exit target
    // may name a state added later; one that never appears is reported by the animator that binds.
    bool AddState(int32_t layer, AnimatorState state);
    bool AddState(int32_t layer, std::string name, std::shared_ptr<const AnimationClip> clip,
                  float speed = 1.0f, std::string exitTarget = {}, float exitDuration = 0.0f);
    bool SetDefaultState(int32_t layer, std::string_view stateName);
    bool AddTransition(int32_t layer, const AnimatorStateTransition& transition);
    bool AddTransition(int32_t layer, std::string from, std::string to,
                       std::vector<AnimatorCondition> conditions, float duration = 0.0f,
                       bool hasExitTime = false, bool canTransitionToSelf = false);

    [[nodiscard]] const std::vector<AnimatorControllerParameter>& parameters() const { return m_parameters; }
    [[nodiscard]] const std::vector<AnimatorControllerLayer>& layers() const { return m_layers; }
    // Indices, or -1 when there is no such item.
    [[nodiscard]] int32_t FindParameter(std::string_view name) const;
    [[nodiscard]] int32_t FindState(int32_t layer, std::string_view name) const;

private:
    [[nodiscard]] bool CheckLayer(int32_t layer, std::string_view what) const;
    void ResolveExitTargets(AnimatorControllerLayer& layer) const;

    std::string m_name;
    std::vector<AnimatorControllerParameter> m_parameters;
    std::vector<AnimatorControllerLayer> m_layers;
};

}  // namespace Platform
