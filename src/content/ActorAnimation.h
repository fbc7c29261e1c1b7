#pragma once

#include "platform/animation/AnimatorController.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace Cupidora::Content {

// The animation controller every actor shares, with its clips: layer 0 "legs" and layer 1
// "arms", each driven by the integer parameter of the same name holding a motion code. Every
// code has a state on each layer that serves it (any state goes to it when the parameter takes
// its code):
//
//   code  legs layer     arms layer       code  arms layer
//   0     change state   change state     14    shocked (a step back, hands up; held)
//   1     walk           walk             16    dance (a happy dance, once)
//   2     run            run              17    sulk (head down; held)
//   3     sit            sit              22    steal (prying forward; loops)
//   5     idle           idle             28    jump for joy (loops)
//   32    pick up        pick up          33    bow (once)
//   7     -              wave (once)      50    pray (hands together, loops)
//   8     -              clap (once)      51    cry (hands at the eyes, loops)
//   10    -              shrug (once)
//
// Gestures marked "once" play one time and hold their last pose (the rest pose) until the
// parameter changes, which is what Character::SetIdle does once they have played through. Clips
// on the arm layer that move the whole body (a jump, a step back, a bow) override the legs
// layer for the joints they animate. Joint paths are those of ActorTemplate under the model.
class ActorAnimation {
public:
    static constexpr std::string_view kLegs = "legs";
    static constexpr std::string_view kArms = "arms";
    static constexpr int32_t kLegsLayer = 0;
    static constexpr int32_t kArmsLayer = 1;
    static constexpr int32_t kIdleCode = 5;

    // Built once per process, shared by every actor's Animator.
    [[nodiscard]] static const std::shared_ptr<Platform::AnimatorController>& SharedController();
};

}  // namespace Cupidora::Content
