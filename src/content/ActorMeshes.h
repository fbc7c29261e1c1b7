#pragma once

#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

#include <memory>

namespace Cupidora::Content {

// The actors' generated meshes, built once per process and shared by every copy of the actor
// template. Each mesh sits in the space of the joint that carries it (see the joint placements
// below): the body is about 1.6 units tall with its feet at the model's origin, and it faces the
// model's -x axis (the actor's right hand is on +z). Chunky rounded shapes with few segments:
// they read well at phone size and keep a crowd of actors cheap.
class ActorMeshes {
public:
    // Joint placements, each in its parent joint's space (the hips in the model's).
    static constexpr Platform::Vector3 kHips{0.0f, 0.65f, 0.0f};
    static constexpr Platform::Vector3 kSpine{0.0f, 0.08f, 0.0f};     // on the hips
    static constexpr Platform::Vector3 kNeck{0.0f, 0.36f, 0.0f};      // on the spine
    static constexpr Platform::Vector3 kHead{0.0f, 0.06f, 0.0f};      // on the neck
    static constexpr Platform::Vector3 kShoulder{0.0f, 0.30f, 0.2f};  // on the spine; z mirrored for the left
    static constexpr Platform::Vector3 kElbow{0.0f, -0.2f, 0.0f};     // on the upper arm
    static constexpr Platform::Vector3 kHipJoint{0.0f, -0.02f, 0.085f};  // on the hips; z mirrored
    static constexpr Platform::Vector3 kKnee{0.0f, -0.30f, 0.0f};        // on the upper leg

    using MeshRef = std::shared_ptr<Platform::Mesh>;

    struct Meshes {
        // Skin: the head with its face, the torso (skin_body), and the parts of skin_body on the
        // other joints.
        MeshRef skin_head, skin_body, pelvis, neck, upper_arm, lower_arm, upper_leg, lower_leg;
        MeshRef hair_a, hair_b, hair_c, hair_d, hair_e;
        MeshRef beard_a, beard_b, beard_c, beard_d;
        MeshRef cap, cap2, cap3;
        MeshRef chain1, chain2, chain3;
        MeshRef banker_suit, cock_suit, cock_suit_hat, farmer_suit, farmer_suit_hat, fireman_suit,
            fireman_suit_hat, mechanic_suit, mechanic_suit_hat, nurse_suit, police_suit, police_suit_hat,
            roober_suit, roober_suit_hat, security_guard_suit, security_guard_suit_hat, seller_suit,
            worker_suit, worker_suit_hat;
        MeshRef glasses, jacket, pullover, scarf, shirt, shoes1, shoes2, shoes3, shortpants, t_shirt,
            tank_top, trousers;
        // Parts on other joints, shared by the pieces that need them.
        MeshRef long_sleeve_upper, long_sleeve_lower, short_sleeve, trouser_leg_upper, trouser_leg_lower,
            short_leg, suit_boot;
        MeshRef cigarette, crowbar, fireaxe, glock, phone;
    };

    [[nodiscard]] static const Meshes& Shared();
};

}  // namespace Cupidora::Content
