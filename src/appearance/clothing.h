#pragma once

#include "appearance/ActorPieces.h"
#include "appearance/CharacterTextures.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace Platform {
class Animator;
}

namespace Cupidora {

// A stand-alone look tester for an actor model: a new random look every five seconds, woman or
// man, suit or clothes, from texture sets of its own. Every choice is drawn, sex and hair style
// included; glasses and a scarf each come in one look in five.
class clothing final : public Platform::Component, public ActorPieces, public CharacterTextures {
public:
    // The model's animation controller; the cycler does not use it.
    Platform::Handle<Platform::Animator> ani;
    // Set once the cycle has started; set in advance, it keeps the cycle from starting.
    bool show_run = false;
    // The hat switch of the current look.
    bool hat = true;
    Platform::RoutineHandle routine_random_clothing;

    Platform::Routine start_random_clothing();

    void Update() override;

private:
    void DressAtRandom();
    void DressClothes();
    void DressSuit();
};

}  // namespace Cupidora
