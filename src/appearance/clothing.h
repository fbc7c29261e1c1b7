#pragma once

#include "appearance/ActorPieces.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <memory>

namespace Platform {
class Animator;
}

namespace Cupidora {

// A stand-alone look tester for an actor model: a new random look every five seconds, woman or
// man, suit or clothes, from texture sets of its own. Every choice is drawn, sex and hair style
// included; glasses and a scarf each come in one look in five.
class clothing final : public Platform::Component, public ActorPieces {
public:
    TextureSet skin_textures, beard_textures, hair_a_textures, hair_b_textures, hair_c_textures,
        hair_d_textures, hair_e_textures, cap_textures, cap2_textures, cap3_textures, chain1_textures,
        chain2_textures, chain3_textures, banker_suit_texture;
    std::shared_ptr<Platform::Texture> cock_suit_texture, farmer_suit_texture, fireman_suit_texture,
        mechanic_suit_texture, nurse_suit_texture, police_suit_texture, roober_suit_texture,
        security_guard_suit_texture, seller_suit_texture, worker_suit_texture;
    TextureSet glasses_texture, jacket_textures, pullover_textures, scarf_textures, shirt_textures,
        shoes1_textures, shoes2_textures, shoes3_textures, shortpants_textures, t_shirt_textures,
        tank_top_textures, trousers_textures;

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
