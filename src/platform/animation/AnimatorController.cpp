/*
 * Builds the shared animator asset from names and turns the references between its items into
 * indices as they are added. Parameters, layers and states are only ever appended, so an index
 * kept in a transition, a default state or an exit target stays right as the asset grows. A layer
 * comes before its states, and states and parameters come before the transitions that name them;
 * only an exit target may point forward. A refused call logs an error and leaves the asset as it
 * was.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Platform {

AnimatorController::AnimatorController(std::string name) : m_name(std::move(name)) {}

bool AnimatorController::AddParameter(std::string name, int32_t defaultValue) {
    if (FindParameter(name) >= 0) {
        Log::Error("AnimatorController \"" + m_name + "\": parameter \"" + name + "\" is declared twice");
        return false;
    }
    m_parameters.push_back({std::move(name), defaultValue});
    return true;
}

int32_t AnimatorController::AddLayer(std::string name, float weight, AnimatorLayerBlendingMode mode) {
    AnimatorControllerLayer layer;
    layer.name = std::move(name);
    // std::clamp lets NaN through, because its comparisons are both false, so a weight that is not
    // finite becomes 1 before clamping is tried. Otherwise 1.5 gives 1 and -0.2 gives 0.
    layer.weight = std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 1.0f;
    layer.blendingMode = mode;
    m_layers.push_back(std::move(layer));
    return static_cast<int32_t>(m_layers.size()) - 1;
}

// Callers go through this before they index m_layers, so their cast to size_t never sees a
// negative number. `what` opens the error text, as in "a state names layer 3".
bool AnimatorController::CheckLayer(int32_t layer, std::string_view what) const {
    if (layer >= 0 && layer < static_cast<int32_t>(m_layers.size())) return true;
    Log::Error("AnimatorController \"" + m_name + "\": " + std::string(what) + " names layer " +
               std::to_string(layer) + ", which does not exist");
    return false;
}

bool AnimatorController::AddState(int32_t layer, AnimatorState state) {
    if (!CheckLayer(layer, "a state")) return false;
    if (FindState(layer, state.name) >= 0) {
        Log::Error("AnimatorController \"" + m_name + "\": state \"" + state.name +
                   "\" is declared twice in layer " + std::to_string(layer));
        return false;
    }
    if (!std::isfinite(state.speed)) state.speed = 1.0f;
    // The negated test also catches NaN, for which every comparison is false; `exitDuration < 0`
    // would let it stay.
    if (!(state.exitDuration >= 0.0f)) state.exitDuration = 0.0f;
    AnimatorControllerLayer& l = m_layers[static_cast<size_t>(layer)];
    l.states.push_back(std::move(state));
    // Run after each added state, because an earlier one may have named this one as its exit
    // target. If "Attack" exits to "Idle" and is added first, exitTargets is {-1}; adding "Idle"
    // makes it {1, -1}.
    ResolveExitTargets(l);
    return true;
}

bool AnimatorController::AddState(int32_t layer, std::string name, std::shared_ptr<const AnimationClip> clip,
                                  float speed, std::string exitTarget, float exitDuration) {
    AnimatorState state;
    state.name = std::move(name);
    state.clip = std::move(clip);
    state.speed = speed;
    state.exitTarget = std::move(exitTarget);
    state.exitDuration = exitDuration;
    return AddState(layer, std::move(state));
}

// Rebuilds the whole table, which keeps exitTargets as long as states, index for index. A target
// that is not found stays -1 with no error, since its state may still be added.
void AnimatorController::ResolveExitTargets(AnimatorControllerLayer& layer) const {
    layer.exitTargets.assign(layer.states.size(), -1);
    for (size_t i = 0; i < layer.states.size(); ++i) {
        const std::string& target = layer.states[i].exitTarget;
        if (target.empty()) continue;
        for (size_t j = 0; j < layer.states.size(); ++j) {
            // AddState refuses duplicate names within a layer, so at most one j matches.
            if (layer.states[j].name == target) layer.exitTargets[i] = static_cast<int32_t>(j);
        }
    }
}

bool AnimatorController::SetDefaultState(int32_t layer, std::string_view stateName) {
    if (!CheckLayer(layer, "the default state")) return false;
    const int32_t index = FindState(layer, stateName);
    if (index < 0) {
        Log::Error("AnimatorController \"" + m_name + "\": default state \"" + std::string(stateName) +
                   "\" is not in layer " + std::to_string(layer));
        return false;
    }
    m_layers[static_cast<size_t>(layer)].defaultState = index;
    return true;
}

bool AnimatorController::AddTransition(int32_t layer, const AnimatorStateTransition& transition) {
    if (!CheckLayer(layer, "a transition")) return false;
    const std::string where = "AnimatorController \"" + m_name + "\", layer " + std::to_string(layer) + ": ";
    // Names are looked up into this local and it is appended only at the end, so an unknown name
    // in the last condition still leaves the layer unchanged.
    ResolvedTransition resolved;
    if (!transition.from.empty()) {
        resolved.from = FindState(layer, transition.from);
        // A failed lookup must not be stored: -1 in `from` means any state, so a misspelt name
        // would turn into a transition out of every state.
        if (resolved.from < 0) {
            Log::Error(where + "transition from unknown state \"" + transition.from + "\"");
            return false;
        }
    }
    resolved.to = FindState(layer, transition.to);
    if (resolved.to < 0) {
        Log::Error(where + "transition to unknown state \"" + transition.to + "\"");
        return false;
    }
    for (const AnimatorCondition& c : transition.conditions) {
        const int32_t parameter = FindParameter(c.parameter);
        if (parameter < 0) {
            Log::Error(where + "transition tests unknown parameter \"" + c.parameter + "\"");
            return false;
        }
        resolved.conditions.push_back({parameter, c.mode, c.threshold});
    }
    resolved.duration =
        transition.duration >= 0.0f && std::isfinite(transition.duration) ? transition.duration : 0.0f;
    resolved.hasExitTime = transition.hasExitTime;
    resolved.canTransitionToSelf = transition.canTransitionToSelf;
    m_layers[static_cast<size_t>(layer)].transitions.push_back(std::move(resolved));
    return true;
}

bool AnimatorController::AddTransition(int32_t layer, std::string from, std::string to,
                                       std::vector<AnimatorCondition> conditions, float duration,
                                       bool hasExitTime, bool canTransitionToSelf) {
    AnimatorStateTransition transition;
    transition.from = std::move(from);
    transition.to = std::move(to);
    transition.conditions = std::move(conditions);
    transition.duration = duration;
    transition.hasExitTime = hasExitTime;
    transition.canTransitionToSelf = canTransitionToSelf;
    return AddTransition(layer, transition);
}

int32_t AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < m_parameters.size(); ++i) {
        if (m_parameters[i].name == name) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t AnimatorController::FindState(int32_t layer, std::string_view name) const {
    // Unlike CheckLayer this logs nothing, so a caller can ask about a layer that may not exist
    // and just get -1.
    if (layer < 0 || layer >= static_cast<int32_t>(m_layers.size())) return -1;
    const std::vector<AnimatorState>& states = m_layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace Platform
