/*
 * Builds the scene objects of one actor under a given root: a tree of empty joints, the meshes
 * hung on them, an animator and a mirror for the parts that follow other pieces. Two tables made
 * once per process, one of joints and one of parts, describe the result, and BuildBody walks them
 * for each actor, so the actors share meshes and starting materials but own their objects. A piece
 * is reached through a pointer to a Character field, while a group part has no field and is tied
 * to its leading pieces. Those fields must therefore be filled before the groups are registered.
 */
#include "content/ActorTemplate.h"

#include "appearance/Character.h"
#include "content/ActorAnimation.h"
#include "content/ActorMeshes.h"
#include "content/ActorTextures.h"
#include "content/PieceMirror.h"
#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"

#include <array>
#include <string>
#include <tuple>
#include <vector>

namespace Cupidora::Content {

using Platform::SceneObject;
using Platform::Vector3;
using MeshRef = std::shared_ptr<Platform::Mesh>;
using MaterialRef = std::shared_ptr<Platform::Material>;
using Field = Character::Piece Character::*;

namespace {

// The values double as indexes into the table in Joints() and into the array of created joints in
// BuildBody, so the order here and the order of that table must match.
enum class Joint : int32_t {
    Hips,
    Spine,
    Neck,
    Head,
    UpperArmL,
    LowerArmL,
    UpperArmR,
    LowerArmR,
    UpperLegL,
    LowerLegL,
    UpperLegR,
    LowerLegR,
    // Stays last: with numbering from 0 it equals the number of joints, 12, and sizes both arrays.
    Count,
};

struct JointEntry {
    const char* name;
    // The parent's index in the same table, which must be lower than the entry's own.
    int32_t parent;  // -1: the model object
    Vector3 position;
};

// Gives the left side from a right-side placement: the shoulder at z 0.2 becomes z -0.2, with
// height and depth kept.
Vector3 Mirror(Vector3 v) { return {v.x, v.y, -v.z}; }

// In tree order, each after its parent; "left" and "right" are the actor's own (left on -z).
const std::array<JointEntry, static_cast<size_t>(Joint::Count)>& Joints() {
    // Parents are written as plain numbers, so a joint inserted in the middle shifts the later
    // indexes and these must be renumbered with the enum. Offsets add up along the chain while
    // nothing is rotated: the right shoulder lies at 0.65 + 0.08 + 0.30 = 1.03 above the model's
    // origin, and its elbow at 1.03 - 0.2 = 0.83.
    static const std::array<JointEntry, static_cast<size_t>(Joint::Count)> joints{{
        {"hips", -1, ActorMeshes::kHips},
        {"spine", 0, ActorMeshes::kSpine},
        {"neck", 1, ActorMeshes::kNeck},
        {"head", 2, ActorMeshes::kHead},
        {"upper_arm_l", 1, Mirror(ActorMeshes::kShoulder)},
        {"lower_arm_l", 4, ActorMeshes::kElbow},
        {"upper_arm_r", 1, ActorMeshes::kShoulder},
        {"lower_arm_r", 6, ActorMeshes::kElbow},
        {"upper_leg_l", 0, Mirror(ActorMeshes::kHipJoint)},
        {"lower_leg_l", 8, ActorMeshes::kKnee},
        {"upper_leg_r", 0, ActorMeshes::kHipJoint},
        {"lower_leg_r", 10, ActorMeshes::kKnee},
    }};
    return joints;
}

// Parts of pieces that sit on other joints, by the pieces they follow (the first shown leads).
enum class Group : int32_t {
    // Kept at -1 so that the real groups start at 0 and can index arrays directly. It must be
    // tested for before a group is used as an index.
    None = -1,
    Skin,
    LongSleeve,
    ShortSleeve,
    TrouserLeg,
    ShortLeg,
    Shoes1,
    Shoes2,
    Shoes3,
    SuitBoot,
    Count
};

// Describes one object to create, not the object itself, so a single entry serves every actor. An
// entry has either a field or a group: pieces carry a field and Group::None, group parts a null
// field and a real group.
struct PartEntry {
    std::string name;
    Joint joint;
    MeshRef mesh;
    MaterialRef material;
    // Names the member without naming a Character, so the shared table can be applied to whichever
    // character is being built.
    Field field = nullptr;      // the Character field of a piece; null for a part of a group
    Group group = Group::None;  // the group a part belongs to
    // The state at creation only. The body and head skin start shown, everything else hidden.
    bool active = false;
};

// Returns the pieces a group follows, in order of precedence, as a reference that stays valid for
// the life of the process. The group must be a real one, since None would index far outside the
// array.
const std::vector<Field>& GroupLeaders(Group group) {
    // Listed once because the same eleven suits lead three groups. It must stand before the table
    // below, whose initializer reads it.
    static const std::vector<Field> kSuits{
        &Character::banker_suit,  &Character::cock_suit,     &Character::farmer_suit,
        &Character::fireman_suit, &Character::mechanic_suit, &Character::nurse_suit,
        &Character::police_suit,  &Character::roober_suit,   &Character::security_guard_suit,
        &Character::seller_suit,  &Character::worker_suit,
    };
    static const std::array<std::vector<Field>, static_cast<size_t>(Group::Count)> leaders = [] {
        std::array<std::vector<Field>, static_cast<size_t>(Group::Count)> l;
        l[static_cast<size_t>(Group::Skin)] = {&Character::skin_body};
        l[static_cast<size_t>(Group::LongSleeve)] = {&Character::pullover, &Character::jacket};
        // The suits go after the pullover and the jacket, thirteen leaders in all, so a shown
        // pullover or jacket takes precedence over a suit when both are on.
        l[static_cast<size_t>(Group::LongSleeve)].insert(l[static_cast<size_t>(Group::LongSleeve)].end(),
                                                         kSuits.begin(), kSuits.end());
        l[static_cast<size_t>(Group::ShortSleeve)] = {&Character::shirt, &Character::t_shirt};
        l[static_cast<size_t>(Group::TrouserLeg)] = {&Character::trousers};
        l[static_cast<size_t>(Group::TrouserLeg)].insert(l[static_cast<size_t>(Group::TrouserLeg)].end(),
                                                         kSuits.begin(), kSuits.end());
        l[static_cast<size_t>(Group::ShortLeg)] = {&Character::shortpants};
        l[static_cast<size_t>(Group::Shoes1)] = {&Character::shoes1};
        l[static_cast<size_t>(Group::Shoes2)] = {&Character::shoes2};
        l[static_cast<size_t>(Group::Shoes3)] = {&Character::shoes3};
        // Suits alone bring the boots; the three shoe pieces have groups of their own.
        l[static_cast<size_t>(Group::SuitBoot)] = kSuits;
        return l;
    }();
    return leaders[static_cast<size_t>(group)];
}

// Makes a new material at each call, even for a texture already in use, so two pieces share a
// material only when the caller passes the same one on.
MaterialRef MakeMaterial(const std::string& name, const std::shared_ptr<Platform::Texture>& texture) {
    auto material =
        std::make_shared<Platform::Material>(Platform::Shader::Find("Cupidora/Lit"), "Actor/" + name);
    material->mainTexture(texture);
    return material;
}

// Every object of the template but the joints, built once per process: meshes and shared
// materials are the same for every copy (a copy's renderer makes its own material instance when
// dressing first gives it a texture).
std::vector<PartEntry> BuildParts() {
    const ActorMeshes::Meshes& m = ActorMeshes::Shared();
    const ActorTextures::Sets& t = ActorTextures::Shared();
    std::vector<PartEntry> parts;
    // Adds an object that has its own Character field and its own material. The material is
    // returned by value, so the caller's handle stays good when later additions make the vector
    // reallocate.
    auto piece = [&](const char* name, Joint joint, const MeshRef& mesh,
                     const std::shared_ptr<Platform::Texture>& texture, Field field, bool active = false) {
        parts.push_back({name, joint, mesh, MakeMaterial(name, texture), field, Group::None, active});
        return parts.back().material;
    };
    // Adds an object without a field, on a material handed in by the caller. It starts hidden even
    // when its leader starts shown, as with the skin.
    auto part = [&](const std::string& name, Joint joint, const MeshRef& mesh, const MaterialRef& material,
                    Group group) {
        parts.push_back({name, joint, mesh, material, nullptr, group, false});
    };
    using C = Character;
    // The returned material is kept for the limbs, neck and pelvis, so they start on the very
    // material of the torso. The head gets a separate one with the same texture.
    const MaterialRef skin = piece("skin_body", Joint::Spine, m.skin_body, t.skin[0], &C::skin_body, true);
    piece("skin_head", Joint::Head, m.skin_head, t.skin[0], &C::skin_head, true);
    // One material for all five props, which is why they are added directly below instead of
    // through the helper that makes one per piece.
    const MaterialRef props = MakeMaterial("props", t.props);
    for (const auto& [name, mesh, field] :
         std::array<std::tuple<const char*, MeshRef, Field>, 5>{{{"cigarette", m.cigarette, &C::cigarette},
                                                                 {"crowbar", m.crowbar, &C::crowbar},
                                                                 {"fireaxe", m.fireaxe, &C::fireaxe},
                                                                 {"glock", m.glock, &C::glock},
                                                                 {"phone", m.phone, &C::phone}}}) {
        // The skeleton has no hand joint, so held things ride on the right lower arm and follow
        // its movement.
        parts.push_back({name, Joint::LowerArmR, mesh, props, field, Group::None, false});
    }
    // Where a piece has a set of textures, the first one is its starting look, so each of these
    // sets needs at least one entry.
    piece("beard_a", Joint::Head, m.beard_a, t.beard[0], &C::beard_a);
    piece("beard_b", Joint::Head, m.beard_b, t.beard[0], &C::beard_b);
    piece("beard_c", Joint::Head, m.beard_c, t.beard[0], &C::beard_c);
    piece("beard_d", Joint::Head, m.beard_d, t.beard[0], &C::beard_d);
    piece("hair_a", Joint::Head, m.hair_a, t.hair_a[0], &C::hair_a);
    piece("hair_b", Joint::Head, m.hair_b, t.hair_b[0], &C::hair_b);
    piece("hair_c", Joint::Head, m.hair_c, t.hair_c[0], &C::hair_c);
    piece("hair_d", Joint::Head, m.hair_d, t.hair_d[0], &C::hair_d);
    piece("hair_e", Joint::Head, m.hair_e, t.hair_e[0], &C::hair_e);
    piece("cap", Joint::Head, m.cap, t.cap[0], &C::cap);
    piece("cap2", Joint::Head, m.cap2, t.cap2[0], &C::cap2);
    piece("cap3", Joint::Head, m.cap3, t.cap3[0], &C::cap3);
    piece("chain1", Joint::Spine, m.chain1, t.chain1[0], &C::chain1);
    piece("chain2", Joint::Spine, m.chain2, t.chain2[0], &C::chain2);
    piece("chain3", Joint::Spine, m.chain3, t.chain3[0], &C::chain3);
    // Kept because the boots start on this material, although any suit can lead them.
    const MaterialRef banker =
        piece("banker_suit", Joint::Spine, m.banker_suit, t.banker_suit[0], &C::banker_suit);
    piece("cock_suit", Joint::Spine, m.cock_suit, t.cock_suit, &C::cock_suit);
    // A hat is a piece of its own beside its suit: same texture, separate material and field. Hats
    // lead no group, so showing one alone brings no sleeves, trouser legs or boots.
    piece("cock_suit_hat", Joint::Head, m.cock_suit_hat, t.cock_suit, &C::cock_suit_hat);
    piece("farmer_suit", Joint::Spine, m.farmer_suit, t.farmer_suit, &C::farmer_suit);
    piece("farmer_suit_hat", Joint::Head, m.farmer_suit_hat, t.farmer_suit, &C::farmer_suit_hat);
    piece("fireman_suit", Joint::Spine, m.fireman_suit, t.fireman_suit, &C::fireman_suit);
    piece("fireman_suit_hat", Joint::Head, m.fireman_suit_hat, t.fireman_suit, &C::fireman_suit_hat);
    piece("mechanic_suit", Joint::Spine, m.mechanic_suit, t.mechanic_suit, &C::mechanic_suit);
    piece("mechanic_suit_hat", Joint::Head, m.mechanic_suit_hat, t.mechanic_suit, &C::mechanic_suit_hat);
    piece("nurse_suit", Joint::Spine, m.nurse_suit, t.nurse_suit, &C::nurse_suit);
    piece("police_suit", Joint::Spine, m.police_suit, t.police_suit, &C::police_suit);
    piece("police_suit_hat", Joint::Head, m.police_suit_hat, t.police_suit, &C::police_suit_hat);
    piece("roober_suit", Joint::Spine, m.roober_suit, t.roober_suit, &C::roober_suit);
    piece("roober_suit_hat", Joint::Head, m.roober_suit_hat, t.roober_suit, &C::roober_suit_hat);
    piece("security_guard_suit", Joint::Spine, m.security_guard_suit, t.security_guard_suit,
          &C::security_guard_suit);
    piece("security_guard_suit_hat", Joint::Head, m.security_guard_suit_hat, t.security_guard_suit,
          &C::security_guard_suit_hat);
    piece("seller_suit", Joint::Spine, m.seller_suit, t.seller_suit, &C::seller_suit);
    piece("worker_suit", Joint::Spine, m.worker_suit, t.worker_suit, &C::worker_suit);
    piece("worker_suit_hat", Joint::Head, m.worker_suit_hat, t.worker_suit, &C::worker_suit_hat);
    piece("glasses", Joint::Head, m.glasses, t.glasses[0], &C::glasses);
    piece("jacket", Joint::Spine, m.jacket, t.jacket[0], &C::jacket);
    // The long sleeves start on this material, though a jacket or a suit may lead them as well.
    const MaterialRef pullover = piece("pullover", Joint::Spine, m.pullover, t.pullover[0], &C::pullover);
    piece("scarf", Joint::Spine, m.scarf, t.scarf[0], &C::scarf);
    // Lends its material to the short sleeves, which the t-shirt also leads.
    const MaterialRef shirt = piece("shirt", Joint::Spine, m.shirt, t.shirt[0], &C::shirt);
    // One shoe is the piece (on the right foot); the left one follows it.
    const MaterialRef shoes1 = piece("shoes1", Joint::LowerLegR, m.shoes1, t.shoes1[0], &C::shoes1);
    const MaterialRef shoes2 = piece("shoes2", Joint::LowerLegR, m.shoes2, t.shoes2[0], &C::shoes2);
    const MaterialRef shoes3 = piece("shoes3", Joint::LowerLegR, m.shoes3, t.shoes3[0], &C::shoes3);
    // Only the hip section hangs here. The legs are separate parts on the upper leg joints so that
    // they bend with them; the trousers are split the same way, down to the lower legs.
    const MaterialRef shortpants =
        piece("shortpants", Joint::Hips, m.shortpants, t.shortpants[0], &C::shortpants);
    piece("t_shirt", Joint::Spine, m.t_shirt, t.t_shirt[0], &C::t_shirt);
    // Leads no group, so no sleeve part follows it.
    piece("tank_top", Joint::Spine, m.tank_top, t.tank_top[0], &C::tank_top);
    const MaterialRef trousers = piece("trousers", Joint::Hips, m.trousers, t.trousers[0], &C::trousers);

    part("skin_pelvis", Joint::Hips, m.pelvis, skin, Group::Skin);
    part("skin_neck", Joint::Neck, m.neck, skin, Group::Skin);
    // Each pass adds eleven parts for one side, using the same meshes for left and right. Only the
    // joint and the name suffix differ, as in long_sleeve_upper_l and long_sleeve_upper_r.
    for (const auto& [side, upperArm, lowerArm, upperLeg, lowerLeg] :
         std::array<std::tuple<const char*, Joint, Joint, Joint, Joint>, 2>{
             {{"l", Joint::UpperArmL, Joint::LowerArmL, Joint::UpperLegL, Joint::LowerLegL},
              {"r", Joint::UpperArmR, Joint::LowerArmR, Joint::UpperLegR, Joint::LowerLegR}}}) {
        // A std::string is needed here because a literal cannot be joined to a const char* with +.
        const std::string s = side;
        part("skin_upper_arm_" + s, upperArm, m.upper_arm, skin, Group::Skin);
        part("skin_lower_arm_" + s, lowerArm, m.lower_arm, skin, Group::Skin);
        part("skin_upper_leg_" + s, upperLeg, m.upper_leg, skin, Group::Skin);
        part("skin_lower_leg_" + s, lowerLeg, m.lower_leg, skin, Group::Skin);
        part("long_sleeve_upper_" + s, upperArm, m.long_sleeve_upper, pullover, Group::LongSleeve);
        part("long_sleeve_lower_" + s, lowerArm, m.long_sleeve_lower, pullover, Group::LongSleeve);
        part("short_sleeve_" + s, upperArm, m.short_sleeve, shirt, Group::ShortSleeve);
        part("trouser_leg_upper_" + s, upperLeg, m.trouser_leg_upper, trousers, Group::TrouserLeg);
        part("trouser_leg_lower_" + s, lowerLeg, m.trouser_leg_lower, trousers, Group::TrouserLeg);
        part("short_leg_" + s, upperLeg, m.short_leg, shortpants, Group::ShortLeg);
        part("suit_boot_" + s, lowerLeg, m.suit_boot, banker, Group::SuitBoot);
    }
    // Uses the mesh and material of the right shoe; only the joint differs.
    part("shoes1_l", Joint::LowerLegL, m.shoes1, shoes1, Group::Shoes1);
    part("shoes2_l", Joint::LowerLegL, m.shoes2, shoes2, Group::Shoes2);
    part("shoes3_l", Joint::LowerLegL, m.shoes3, shoes3, Group::Shoes3);
    return parts;
}

// The first call builds the table and later calls return the same one. It holds its meshes and
// materials until the process ends, so they outlive any single actor.
const std::vector<PartEntry>& Parts() {
    static const std::vector<PartEntry> parts = BuildParts();
    return parts;
}

}  // namespace

// Meant to run once per root: each call adds another model and another mirror and points the
// character's fields at the newest objects. The order matters, with joints first, then the parts
// that hang on them, then the groups that read the fields set by the parts.
void ActorTemplate::BuildBody(SceneObject& root, Character& character) {
    SceneObject& model = SceneObject::Create(kModel, &root.transform());
    // Facing a camera that looks along +z; callers that place the actor turn the model as they need.
    model.transform().localEulerAngles({0.0f, -90.0f, 0.0f});
    character.m_character = &model;

    std::array<SceneObject*, static_cast<size_t>(Joint::Count)> joints{};
    for (size_t i = 0; i < joints.size(); ++i) {
        const JointEntry& entry = Joints()[i];
        // The parent has already been created because the table lists it earlier: lower_arm_l at
        // index 5 looks up index 4. Only the hips, with -1, attach to the model.
        Platform::Transform& parent =
            entry.parent < 0 ? model.transform() : joints[static_cast<size_t>(entry.parent)]->transform();
        joints[i] = &SceneObject::Create(entry.name, &parent);
        joints[i]->transform().localPosition(entry.position);
    }

    std::array<std::vector<SceneObject*>, static_cast<size_t>(Group::Count)> groupParts;
    for (const PartEntry& entry : Parts()) {
        // No local position is set, since each mesh is already modelled in the space of its joint.
        SceneObject& object =
            SceneObject::Create(entry.name, &joints[static_cast<size_t>(entry.joint)]->transform());
        object.AddComponent<Platform::MeshFilter>().sharedMesh(entry.mesh);
        object.AddComponent<Platform::MeshRenderer>().sharedMaterial(entry.material);
        object.SetActive(entry.active);
        // Pieces become reachable through the character here. Group parts are collected by group
        // instead, for the mirror below.
        if (entry.field != nullptr) character.*entry.field = &object;
        if (entry.group != Group::None) groupParts[static_cast<size_t>(entry.group)].push_back(&object);
    }

    // The animator drives the joints under the model with the controller all actors share.
    Platform::Animator& animator = model.AddComponent<Platform::Animator>();
    animator.runtimeAnimatorController = ActorAnimation::SharedController();
    character.m_animator = &animator;

    // Sits on the root, while the animator sits on the model below it.
    PieceMirror& mirror = root.AddComponent<PieceMirror>();
    for (size_t g = 0; g < groupParts.size(); ++g) {
        std::vector<SceneObject*> leaders;
        // Turns the shared list of fields into this actor's own objects, keeping the order that
        // decides precedence. Every field listed there has a piece in the parts table, so each has
        // been assigned by now.
        for (const Field field : GroupLeaders(static_cast<Group>(g)))
            leaders.push_back((character.*field).get());
        // Parts are added under the index the mirror hands back, so this code does not depend on
        // it being equal to g.
        const size_t index = mirror.AddGroup(leaders);
        for (SceneObject* part : groupParts[g]) mirror.AddPart(index, *part);
    }
}

}  // namespace Cupidora::Content
