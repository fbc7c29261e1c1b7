/*
 * Plays a controller's states and writes one blended pose to the bound objects per Update. Each
 * update advances every layer and lets it take at most one transition, then starts from the rest
 * pose and composes the layers over it in order. Binding has two stages: parameter values and
 * layer runs are set up by whichever call needs them first, joints only in Update, so a state can
 * be queried or started before its joints are looked up. One joint index addresses the joint list
 * and all three pose buffers, and the curve map leads from clip curves to those indices.
 */
#include "platform/animation/Animator.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

// Summed frame times drift by a few float steps; a state that has played exactly once must read
// 1 and not 0.9999999, or a "played through" test waits a frame longer than the clip.
constexpr float kWholePlaySnap = 1e-5f;

// Snaps from both sides: 2.999995 and 3.000005 both read 3, while 2.9 is left as it is.
float SnapToWholePlays(float normalized) {
    const float whole = std::round(normalized);
    return std::fabs(normalized - whole) < kWholePlaySnap ? whole : normalized;
}

}  // namespace

Animator::Animator() { name("Animator"); }

void Animator::speed(float value) {
    // The speed is multiplied into every state's running time, where a single NaN would stay for
    // good. The previous speed is kept; negative values are accepted and play backwards.
    if (!std::isfinite(value)) {
        Log::Error("Animator: speed must be a finite number");
        return;
    }
    m_speed = value;
}

// --- Binding ---------------------------------------------------------------------------------

bool Animator::BindingMatches() const {
    // EnsureBound has ruled out a missing controller, so once the pointers match m_bound can be
    // dereferenced. Growth of the same controller is recognised by its counts alone.
    if (m_bound != runtimeAnimatorController) return false;
    const std::vector<AnimatorControllerLayer>& layers = m_bound->layers();
    if (m_values.size() != m_bound->parameters().size() || m_runs.size() != layers.size()) return false;
    // Joint maps exist once joints are bound; a state added since needs a fresh map.
    if (!m_jointsBound) return true;
    for (size_t l = 0; l < layers.size(); ++l) {
        if (m_curveJoints[l].size() != layers[l].states.size()) return false;
    }
    return true;
}

bool Animator::EnsureBound() {
    if (runtimeAnimatorController == nullptr) {
        // Forgetting the controller means that assigning the same one again later counts as new,
        // and starts it from its default values and states.
        m_bound.reset();
        return false;
    }
    if (!BindingMatches()) BindController();
    return true;
}

// Starts over completely: parameters return to their defaults and each layer to its default state
// at time zero. This also happens when the bound controller has grown during play.
void Animator::BindController() {
    m_bound = runtimeAnimatorController;
    m_values.clear();
    for (const AnimatorControllerParameter& p : m_bound->parameters()) m_values.push_back(p.defaultInt);
    const std::vector<AnimatorControllerLayer>& layers = m_bound->layers();
    m_runs.assign(layers.size(), LayerRun{});
    for (size_t l = 0; l < layers.size(); ++l) {
        const AnimatorControllerLayer& layer = layers[l];
        // -1 marks a layer without states; advancing, transitions and sampling all skip it.
        m_runs[l].state = layer.states.empty() ? -1 : layer.defaultState;
        for (size_t s = 0; s < layer.states.size(); ++s) {
            // A name without an index could not be resolved. The state then has no exit and stays
            // current until a transition or Play leaves it.
            if (!layer.states[s].exitTarget.empty() && layer.exitTargets[s] < 0) {
                ReportOnce("exit:" + layer.states[s].name,
                           "Animator on \"" + gameObject().name() + "\": exit target \"" +
                               layer.states[s].exitTarget + "\" of state \"" + layer.states[s].name +
                               "\" is not in layer \"" + layer.name + "\"");
            }
        }
    }
    // The curve maps still describe the earlier binding. The next Update rebuilds them before
    // anything samples a clip.
    m_jointsBound = false;
}

// Collects the joints of all states in all layers up front, so that a change of state needs no
// lookup. Rest values are read from the objects here, so this has to come before the first pose is
// written.
void Animator::BindJoints() {
    m_joints.clear();
    const std::vector<AnimatorControllerLayer>& layers = m_bound->layers();
    m_curveJoints.assign(layers.size(), {});
    for (size_t l = 0; l < layers.size(); ++l) {
        for (const AnimatorState& state : layers[l].states) {
            std::vector<int32_t> map;
            if (state.clip != nullptr) {
                for (const JointCurve& curve : state.clip->curves()) {
                    const int32_t joint = JointIndex(curve.path);
                    // A missing joint still takes its place in the map, because SampleState uses
                    // the same position as the curve index in the clip.
                    map.push_back(joint);
                    if (joint < 0) continue;
                    // One clip with scale keys is enough to mark the joint for the whole binding.
                    // Unmarked joints keep whatever scale and alpha other code gives them.
                    if (!curve.scales.empty()) m_joints[static_cast<size_t>(joint)].scaled = true;
                    if (!curve.alphas.empty()) m_joints[static_cast<size_t>(joint)].faded = true;
                }
            }
            m_curveJoints[l].push_back(std::move(map));
        }
    }
    // The buffers are sized only now that every joint is known; they must match the joint list,
    // since all are indexed alike.
    m_pose.assign(m_joints.size(), JointPose{});
    m_current.assign(m_joints.size(), JointPose{});
    m_fading.assign(m_joints.size(), JointPose{});
    m_jointsBound = true;
}

// Returns the existing entry when another clip has already named this path, so all clips that
// animate a joint share one index and one rest pose.
int32_t Animator::JointIndex(const std::string& path) {
    for (size_t j = 0; j < m_joints.size(); ++j) {
        if (m_joints[j].path == path) return static_cast<int32_t>(j);
    }
    Transform* found = path.empty() ? &transform() : transform().Find(path);
    if (found == nullptr) {
        ReportOnce("joint:" + path, "Animator on \"" + gameObject().name() + "\": no joint \"" + path + "\"");
        return -1;
    }
    // Without a CanvasGroup the joint gets a rest alpha of 1, and WritePose skips its alpha as
    // long as there is no group.
    const auto* group = found->gameObject().GetComponent<CanvasGroup>();
    m_joints.push_back(Joint{path, Handle<SceneObject>(&found->gameObject()), found->localRotation(),
                             found->localPosition(), found->localScale(),
                             group != nullptr ? group->alpha : 1.0f});
    return static_cast<int32_t>(m_joints.size()) - 1;
}

// Keys start with the kind of problem, so a parameter and a state of the same name are reported
// separately. The list is not cleared on rebinding, so each key is logged once in the animator's
// lifetime.
void Animator::ReportOnce(const std::string& key, const std::string& message) {
    if (std::find(m_reported.begin(), m_reported.end(), key) != m_reported.end()) return;
    m_reported.push_back(key);
    Log::Error(message);
}

// Binds the controller on the way, so after a true result the caller may index the runs and the
// controller's layers with this number.
bool Animator::ValidLayer(int32_t layer) {
    if (!EnsureBound()) {
        ReportOnce("controller", "Animator on \"" + gameObject().name() + "\": no controller");
        return false;
    }
    if (layer >= 0 && layer < static_cast<int32_t>(m_runs.size())) return true;
    ReportOnce("layer:" + std::to_string(layer),
               "Animator on \"" + gameObject().name() + "\": no layer " + std::to_string(layer));
    return false;
}

// --- Queries and requests --------------------------------------------------------------------

void Animator::SetInteger(std::string_view name, int32_t value) {
    // No controller and an unknown name both end up as -1 and are reported alike.
    const int32_t index = EnsureBound() ? m_bound->FindParameter(name) : -1;
    if (index < 0) {
        ReportOnce("parameter:" + std::string(name),
                   "Animator on \"" + gameObject().name() + "\": no parameter \"" + std::string(name) + "\"");
        return;
    }
    m_values[static_cast<size_t>(index)] = value;
}

int32_t Animator::GetInteger(std::string_view name) {
    const int32_t index = EnsureBound() ? m_bound->FindParameter(name) : -1;
    if (index < 0) {
        ReportOnce("parameter:" + std::string(name),
                   "Animator on \"" + gameObject().name() + "\": no parameter \"" + std::string(name) + "\"");
        return 0;
    }
    return m_values[static_cast<size_t>(index)];
}

int32_t Animator::layerCount() { return EnsureBound() ? static_cast<int32_t>(m_runs.size()) : 0; }

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layer) {
    AnimatorStateInfo info;
    if (!ValidLayer(layer)) return info;
    const size_t l = static_cast<size_t>(layer);
    const LayerRun& run = m_runs[l];
    if (run.state < 0) return info;
    const AnimatorState& state = m_bound->layers()[l].states[static_cast<size_t>(run.state)];
    info.shortName = state.name;
    // Measured in plays of the clip: 3 seconds into a 2 second clip reads 1.5. A state without a
    // clip counts seconds instead, as its length is taken as 1.
    info.normalizedTime = NormalizedTime(l, run.state, run.time);
    info.length = StateLength(l, run.state);
    info.loop = state.clip != nullptr && state.clip->isLooping();
    return info;
}

bool Animator::IsInTransition(int32_t layer) {
    return ValidLayer(layer) && m_runs[static_cast<size_t>(layer)].fadingState >= 0;
}

void Animator::Play(std::string_view stateName, int32_t layer, float normalizedTime) {
    if (!ValidLayer(layer)) return;
    const size_t l = static_cast<size_t>(layer);
    const int32_t state = m_bound->FindState(layer, stateName);
    if (state < 0) {
        ReportOnce("state:" + std::string(stateName), "Animator on \"" + gameObject().name() +
                                                          "\": no state \"" + std::string(stateName) +
                                                          "\" in layer " + std::to_string(layer));
        return;
    }
    LayerRun& run = m_runs[l];
    run.state = state;
    // Kept in seconds: 0.5 on a 2 second clip starts at 1 second. A value of 2.25 starts a looping
    // clip a quarter into its third play, and already counts as played through.
    run.time = std::isfinite(normalizedTime) ? normalizedTime * StateLength(l, state) : 0.0f;
    // Drops a running crossfade, so the next Update shows the new state alone.
    run.fadingState = -1;
}

// The state must be a real index; callers sort out -1 first. The result is above zero because
// AnimationClip refuses other lengths, which keeps the division in NormalizedTime finite.
float Animator::StateLength(size_t layer, int32_t state) const {
    const AnimatorState& s = m_bound->layers()[layer].states[static_cast<size_t>(state)];
    return s.clip != nullptr ? s.clip->length() : 1.0f;
}

float Animator::NormalizedTime(size_t layer, int32_t state, float time) const {
    return SnapToWholePlays(time / StateLength(layer, state));
}

// --- The frame -------------------------------------------------------------------------------

void Animator::Update() {
    if (!EnsureBound()) return;
    if (!m_jointsBound) BindJoints();
    const float dt = Time::deltaTime() * m_speed;
    // Advancing comes before the transitions, so a state entered this frame is first sampled at
    // its very start instead of one frame in.
    for (size_t l = 0; l < m_runs.size(); ++l) {
        AdvanceLayer(l, dt);
        EvaluateTransitions(l);
    }
    // Every frame starts again from rest. Otherwise additive layers would pile up from frame to
    // frame, and a joint the clips no longer animate would keep its last pose.
    for (size_t j = 0; j < m_joints.size(); ++j) {
        const Joint& joint = m_joints[j];
        m_pose[j] = JointPose{joint.restRotation, joint.restPosition, true,         true,
                              joint.restScale,    joint.restAlpha,    joint.scaled, joint.faded};
    }
    // Layers must be composed in ascending order, since each blends onto what the lower ones left
    // in m_pose.
    for (size_t l = 0; l < m_runs.size(); ++l) ComposeLayer(l);
    WritePose();
}

void Animator::AdvanceLayer(size_t layer, float dt) {
    LayerRun& run = m_runs[layer];
    const std::vector<AnimatorState>& states = m_bound->layers()[layer].states;
    if (run.state >= 0) run.time += dt * states[static_cast<size_t>(run.state)].speed;
    if (run.fadingState < 0) return;
    run.fadingTime += dt * states[static_cast<size_t>(run.fadingState)].speed;
    // A crossfade runs on the animator's clock whichever way the clips play.
    run.fadeElapsed += std::fabs(dt);
    // The fade is timed with the animator's speed included but not the state's: a fade of 0.2 at
    // speed 2 is over after 0.1 seconds of frame time. At speed 0 it stands still.
    if (run.fadeElapsed >= run.fadeDuration) run.fadingState = -1;
}

// All conditions must hold; a transition with none passes at once and depends on its other checks.
bool Animator::ConditionsHold(const ResolvedTransition& transition) const {
    for (const ResolvedTransition::Condition& c : transition.conditions) {
        const int32_t value = m_values[static_cast<size_t>(c.parameter)];
        // Starts false, so a mode the switch does not handle blocks the transition.
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::Equals:
                holds = value == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                holds = value != c.threshold;
                break;
            case AnimatorConditionMode::Greater:
                holds = value > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = value < c.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::EvaluateTransitions(size_t layer) {
    LayerRun& run = m_runs[layer];
    if (run.state < 0) return;
    const AnimatorControllerLayer& l = m_bound->layers()[layer];
    const bool playedThrough = NormalizedTime(layer, run.state, run.time) >= 1.0f;
    // The first match wins and ends the search, so declaration order is priority, and a chain of
    // transitions takes one frame per step.
    for (const ResolvedTransition& t : l.transitions) {
        // A negative source matches whichever state is current.
        if (t.from >= 0 && t.from != run.state) continue;
        // Without this, a transition from any state whose condition stays true would restart its
        // target every frame.
        if (t.to == run.state && !t.canTransitionToSelf) continue;
        if (t.hasExitTime && !playedThrough) continue;
        if (!ConditionsHold(t)) continue;
        Enter(layer, t.to, t.duration);
        return;
    }
    // Reached only when no transition was taken, so a declared transition takes precedence over
    // the exit target.
    const int32_t exitTarget = l.exitTargets[static_cast<size_t>(run.state)];
    if (exitTarget >= 0 && playedThrough) {
        Enter(layer, exitTarget, l.states[static_cast<size_t>(run.state)].exitDuration);
    }
}

void Animator::Enter(size_t layer, int32_t state, float fade) {
    LayerRun& run = m_runs[layer];
    // The outgoing state and its time must be copied before they are overwritten below. Only a
    // positive fade starts a crossfade, so ComposeLayer never divides by a zero duration.
    if (fade > 0.0f) {
        run.fadingState = run.state;
        run.fadingTime = run.time;
        run.fadeElapsed = 0.0f;
        run.fadeDuration = fade;
    } else {
        run.fadingState = -1;
    }
    run.state = state;
    // Time the old state ran past its end is not carried over; the new state begins at zero.
    run.time = 0.0f;
}

void Animator::SampleState(size_t layer, int32_t state, float time, std::vector<JointPose>& into) {
    // Only the flags are cleared. The values left from an earlier sample are stale and may be read
    // only where a flag is set again below. Clearing comes before the early returns, so a layer
    // without a state or clip contributes nothing.
    for (JointPose& p : into) {
        p.hasRotation = false;
        p.hasPosition = false;
        p.hasScale = false;
        p.hasAlpha = false;
    }
    if (state < 0) return;
    const AnimationClip* clip = m_bound->layers()[layer].states[static_cast<size_t>(state)].clip.get();
    if (clip == nullptr) return;
    const std::vector<int32_t>& map = m_curveJoints[layer][static_cast<size_t>(state)];
    for (size_t c = 0; c < map.size(); ++c) {
        if (map[c] < 0) continue;
        JointPose& p = into[static_cast<size_t>(map[c])];
        // The sampler leaves the value alone when the channel has no keys, so the flag is what
        // tells a sampled value from a stale one.
        if (clip->SampleRotation(c, time, p.rotation)) p.hasRotation = true;
        if (clip->SamplePosition(c, time, p.position)) p.hasPosition = true;
        if (clip->SampleScale(c, time, p.scale)) p.hasScale = true;
        if (clip->SampleAlpha(c, time, p.alpha)) p.hasAlpha = true;
    }
}

void Animator::ComposeLayer(size_t layer) {
    const LayerRun& run = m_runs[layer];
    const AnimatorControllerLayer& l = m_bound->layers()[layer];
    const bool additive = l.blendingMode == AnimatorLayerBlendingMode::Additive;
    SampleState(layer, run.state, run.time, m_current);
    if (run.fadingState >= 0) {
        SampleState(layer, run.fadingState, run.fadingTime, m_fading);
        // The weight of the incoming state: 0.1 seconds into a fade of 0.4 gives 0.25. On the
        // frame a transition is taken it is 0, so the pose still shows the old state.
        const float w = std::clamp(run.fadeElapsed / run.fadeDuration, 0.0f, 1.0f);
        // A joint only one side animates fades against what lies beneath this layer.
        for (size_t j = 0; j < m_current.size(); ++j) {
            JointPose& cur = m_current[j];
            const JointPose& old = m_fading[j];
            // An additive layer holds offsets, so its neutral value is no turn and no movement.
            // Fading against m_pose would add the lower layers a second time.
            const Quaternion baseRotation = additive ? Quaternion::identity() : m_pose[j].rotation;
            const Vector3 basePosition = additive ? Vector3::zero() : m_pose[j].position;
            if (cur.hasRotation || old.hasRotation) {
                // A joint only the old clip turns is, at a weight of 0.25, still three quarters of
                // the way towards the old pose, and reaches the base as the fade ends. The blend
                // is stored in m_current, so the step below handles it like a plain sample.
                cur.rotation = Quaternion::Slerp(old.hasRotation ? old.rotation : baseRotation,
                                                 cur.hasRotation ? cur.rotation : baseRotation, w);
                cur.hasRotation = true;
            }
            if (cur.hasPosition || old.hasPosition) {
                cur.position = Vector3::Lerp(old.hasPosition ? old.position : basePosition,
                                             cur.hasPosition ? cur.position : basePosition, w);
                cur.hasPosition = true;
            }
            if (cur.hasScale || old.hasScale) {
                // Scale takes m_pose as its base even in an additive layer, because it overrides
                // there as well.
                cur.scale = Vector3::Lerp(old.hasScale ? old.scale : m_pose[j].scale,
                                          cur.hasScale ? cur.scale : m_pose[j].scale, w);
                cur.hasScale = true;
            }
            if (cur.hasAlpha || old.hasAlpha) {
                const float from = old.hasAlpha ? old.alpha : m_pose[j].alpha;
                cur.alpha = from + ((cur.hasAlpha ? cur.alpha : m_pose[j].alpha) - from) * w;
                cur.hasAlpha = true;
            }
        }
    }
    const float weight = l.weight;
    for (size_t j = 0; j < m_current.size(); ++j) {
        const JointPose& cur = m_current[j];
        JointPose& out = m_pose[j];
        if (cur.hasRotation) {
            if (additive) {
                // Slerping from identity scales the offset itself: a turn of 40 degrees at weight
                // 0.5 adds 20.
                out.rotation = out.rotation * Quaternion::Slerp(Quaternion::identity(), cur.rotation, weight);
            } else {
                // At full weight the sampled rotation is taken as it is, with no need to slerp.
                out.rotation =
                    weight >= 1.0f ? cur.rotation : Quaternion::Slerp(out.rotation, cur.rotation, weight);
            }
        }
        if (cur.hasPosition) {
            // With a height of 1 below and 2 in this layer, weight 0.5 gives 2 when additive and
            // 1.5 when overriding.
            out.position = additive ? out.position + cur.position * weight
                                    : Vector3::Lerp(out.position, cur.position, weight);
        }
        // Scale and alpha always override: an opening animation sets them outright.
        if (cur.hasScale) out.scale = Vector3::Lerp(out.scale, cur.scale, weight);
        if (cur.hasAlpha) out.alpha = out.alpha + (cur.alpha - out.alpha) * weight;
    }
}

void Animator::WritePose() {
    for (size_t j = 0; j < m_joints.size(); ++j) {
        // The object can be gone since binding, in which case the handle yields null. The joint
        // keeps its place so that the other indices stay right.
        SceneObject* object = m_joints[j].object.get();
        if (object == nullptr) continue;
        // Rotation and position are written for every bound joint, with rest values where no clip
        // keys them. Changes other code makes to these two are overwritten at each Update.
        object->transform().localRotation(m_pose[j].rotation);
        object->transform().localPosition(m_pose[j].position);
        if (m_joints[j].scaled) object->transform().localScale(m_pose[j].scale);
        if (m_joints[j].faded) {
            if (auto* group = object->GetComponent<CanvasGroup>()) group->alpha = m_pose[j].alpha;
        }
    }
}

}  // namespace Platform
