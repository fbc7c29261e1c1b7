/*
 * Lets a test see which texture ended up on which piece of an actor. FillNamedSets gives a roster
 * small labelled textures, and BuildNamedActor makes an actor with one child object per piece.
 * After the code under test has dressed the actor, PieceTexture follows a piece to its renderer,
 * material and main texture, and EntryName turns that texture back into a label. The labels are
 * spelled out in both FillNamedSets and EntryName, so a set added or renamed in one has to change
 * in the other.
 */
#pragma once

#include "appearance/Character.h"
#include "appearance/CharacterTextures.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

#include <span>
#include <string>
#include <utility>

namespace TestSupport {

// Every set filled with textures named "<set> <index>", so a test can read which entry a piece got.
inline void FillNamedSets(Cupidora::CharacterTextures& r) {
    // Indices start at 0, so a count of 3 for "beard" gives "beard 0", "beard 1" and "beard 2".
    auto set = [](const char* name, int count) {
        Cupidora::CharacterTextures::TextureSet s;
        for (int i = 0; i < count; ++i)
            s.push_back(
                Platform::Texture::CreateWithoutPixels(std::string(name) + " " + std::to_string(i), 1, 1));
        return s;
    };
    // For the fields that hold a single texture: the name carries no index, which is also how
    // EntryName reports them.
    auto one = [](const char* name) { return Platform::Texture::CreateWithoutPixels(name, 1, 1); };
    r.m_skin_textures = set("skin", 6);
    r.m_beard_textures = set("beard", 3);
    r.m_hair_a_textures = set("hair_a", 6);
    r.m_hair_b_textures = set("hair_b", 6);
    r.m_hair_c_textures = set("hair_c", 3);
    r.m_hair_d_textures = set("hair_d", 3);
    r.m_hair_e_textures = set("hair_e", 3);
    r.m_chain1_textures = set("chain1", 4);
    r.m_chain2_textures = set("chain2", 3);
    r.m_chain3_textures = set("chain3", 3);
    // A set in spite of its singular field name, as is the glasses field below, so its entries are
    // "banker 0" to "banker 6" and EntryName looks for them among the sets.
    r.m_banker_suit_texture = set("banker", 7);
    r.m_cock_suit_texture = one("cock");
    r.m_farmer_suit_texture = one("farmer");
    r.m_fireman_suit_texture = one("fireman");
    r.m_mechanic_suit_texture = one("mechanic");
    r.m_nurse_suit_texture = one("nurse");
    r.m_police_suit_texture = one("police");
    r.m_roober_suit_texture = one("roober");
    // The label is shorter than the field: a test expects "security" as the texture, though the
    // piece is listed as "security_guard_suit".
    r.m_security_guard_suit_texture = one("security");
    r.m_seller_suit_texture = one("seller");
    r.m_worker_suit_texture = one("worker");
    r.m_glasses_texture = set("glasses", 6);
    r.m_pullover_textures = set("pullover", 17);
    r.m_scarf_textures = set("scarf", 11);
    r.m_shirt_textures = set("shirt", 14);
    r.m_shoes1_textures = set("shoes1", 8);
    r.m_shoes2_textures = set("shoes2", 7);
    r.m_shoes3_textures = set("shoes3", 6);
    r.m_shortpants_textures = set("shortpants", 11);
    r.m_t_shirt_textures = set("t_shirt", 21);
    r.m_tank_top_textures = set("tank_top", 11);
    r.m_trousers_textures = set("trousers", 15);
}

// Which entry of the roster's sets a texture is, named as FillNamedSets names them ("pullover 16",
// "police"); "" for none and "other" for a texture of no set.
inline std::string EntryName(const Cupidora::CharacterTextures& r, const Platform::Texture* texture) {
    // This has to come before the searches: a single texture the roster leaves unset is null too,
    // and would compare equal and give its name to a piece that has no texture.
    if (texture == nullptr) return "";
    // The table holds pointers to the roster's own sets, so a call copies no textures and sees the
    // sets as they are now.
    const std::pair<const char*, const Cupidora::CharacterTextures::TextureSet*> sets[] = {
        {"skin", &r.m_skin_textures},
        {"beard", &r.m_beard_textures},
        {"hair_a", &r.m_hair_a_textures},
        {"hair_b", &r.m_hair_b_textures},
        {"hair_c", &r.m_hair_c_textures},
        {"hair_d", &r.m_hair_d_textures},
        {"hair_e", &r.m_hair_e_textures},
        {"chain1", &r.m_chain1_textures},
        {"chain2", &r.m_chain2_textures},
        {"chain3", &r.m_chain3_textures},
        {"banker", &r.m_banker_suit_texture},
        {"glasses", &r.m_glasses_texture},
        {"pullover", &r.m_pullover_textures},
        {"scarf", &r.m_scarf_textures},
        {"shirt", &r.m_shirt_textures},
        {"shoes1", &r.m_shoes1_textures},
        {"shoes2", &r.m_shoes2_textures},
        {"shoes3", &r.m_shoes3_textures},
        {"shortpants", &r.m_shortpants_textures},
        {"t_shirt", &r.m_t_shirt_textures},
        {"tank_top", &r.m_tank_top_textures},
        {"trousers", &r.m_trousers_textures}};
    for (const auto& [name, set] : sets) {
        for (size_t i = 0; i < set->size(); ++i) {
            // Textures are matched by address, not by their own name, so this also works for a
            // roster filled in another way. The third texture of the beard set gives "beard 2";
            // one present in two sets is reported under whichever comes first in the table.
            if ((*set)[i].get() == texture) return std::string(name) + " " + std::to_string(i);
        }
    }
    const std::pair<const char*, const Cupidora::CharacterTextures::TextureRef*> singles[] = {
        {"cock", &r.m_cock_suit_texture},       {"farmer", &r.m_farmer_suit_texture},
        {"fireman", &r.m_fireman_suit_texture}, {"mechanic", &r.m_mechanic_suit_texture},
        {"nurse", &r.m_nurse_suit_texture},     {"police", &r.m_police_suit_texture},
        {"roober", &r.m_roober_suit_texture},   {"security", &r.m_security_guard_suit_texture},
        {"seller", &r.m_seller_suit_texture},   {"worker", &r.m_worker_suit_texture}};
    for (const auto& [name, single] : singles) {
        if (single->get() == texture) return name;
    }
    return "other";
}

// The main texture of a piece's renderer as EntryName gives it.
inline std::string PieceTexture(const Cupidora::CharacterTextures& r, const Platform::SceneObject& piece) {
    // The piece's own renderer wins; its children are searched only when it has none.
    auto* renderer = piece.GetComponent<Platform::Renderer>();
    if (renderer == nullptr) renderer = piece.GetComponentInChildren<Platform::Renderer>(true);
    // A missing renderer or material gives the same "" as a material without a texture, so an
    // empty result alone does not tell these cases apart.
    if (renderer == nullptr || !renderer->sharedMaterial()) return "";
    return EntryName(r, renderer->sharedMaterial()->mainTexture().get());
}

// Pairs a field's name with a pointer to that member. The pointer belongs to no particular actor,
// so one table serves them all; applied to an actor with .* it yields that actor's piece.
struct ActorField {
    const char* name;
    Cupidora::ActorPieces::Piece Cupidora::ActorPieces::*field;
};

// Every piece of an actor by its field name.
inline std::span<const ActorField> ActorFields() {
    using C = Cupidora::ActorPieces;
    // Static because the function returns a span, which only refers to the array: a local one
    // would be gone by the time the caller walks it.
    static const ActorField fields[] = {
        {"skin_head", &C::skin_head},
        {"skin_body", &C::skin_body},
        {"cigarette", &C::cigarette},
        {"crowbar", &C::crowbar},
        {"fireaxe", &C::fireaxe},
        {"glock", &C::glock},
        {"phone", &C::phone},
        {"beard_a", &C::beard_a},
        {"beard_b", &C::beard_b},
        {"beard_c", &C::beard_c},
        {"beard_d", &C::beard_d},
        {"hair_a", &C::hair_a},
        {"hair_b", &C::hair_b},
        {"hair_c", &C::hair_c},
        {"hair_d", &C::hair_d},
        {"hair_e", &C::hair_e},
        {"cap", &C::cap},
        {"cap2", &C::cap2},
        {"cap3", &C::cap3},
        {"chain1", &C::chain1},
        {"chain2", &C::chain2},
        {"chain3", &C::chain3},
        {"banker_suit", &C::banker_suit},
        {"cock_suit", &C::cock_suit},
        {"cock_suit_hat", &C::cock_suit_hat},
        {"farmer_suit", &C::farmer_suit},
        {"farmer_suit_hat", &C::farmer_suit_hat},
        {"fireman_suit", &C::fireman_suit},
        {"fireman_suit_hat", &C::fireman_suit_hat},
        {"mechanic_suit", &C::mechanic_suit},
        {"mechanic_suit_hat", &C::mechanic_suit_hat},
        {"nurse_suit", &C::nurse_suit},
        {"police_suit", &C::police_suit},
        {"police_suit_hat", &C::police_suit_hat},
        {"roober_suit", &C::roober_suit},
        {"roober_suit_hat", &C::roober_suit_hat},
        {"security_guard_suit", &C::security_guard_suit},
        {"security_guard_suit_hat", &C::security_guard_suit_hat},
        {"seller_suit", &C::seller_suit},
        {"worker_suit", &C::worker_suit},
        {"worker_suit_hat", &C::worker_suit_hat},
        {"glasses", &C::glasses},
        {"jacket", &C::jacket},
        {"pullover", &C::pullover},
        {"scarf", &C::scarf},
        {"shirt", &C::shirt},
        {"shoes1", &C::shoes1},
        {"shoes2", &C::shoes2},
        {"shoes3", &C::shoes3},
        {"shortpants", &C::shortpants},
        {"t_shirt", &C::t_shirt},
        {"tank_top", &C::tank_top},
        {"trousers", &C::trousers},
    };
    return fields;
}

// An actor whose pieces are plain children named after their fields, each with a renderer and
// a material of its own, so a test can read which piece shows which texture.
inline Cupidora::Character& BuildNamedActor(Platform::SceneObject& root) {
    auto& actor = root.AddComponent<Cupidora::Character>();
    for (const ActorField& f : ActorFields()) {
        Platform::SceneObject& piece = Platform::SceneObject::Create(f.name, &root.transform());
        // A separate material for each piece keeps a texture set on one from showing up on the
        // others, which a shared material would cause.
        piece.AddComponent<Platform::MeshRenderer>().sharedMaterial(
            std::make_shared<Platform::Material>(nullptr, f.name));
        // Reads as actor.*(f.field): for the entry "cap" it sets actor.cap to the child object
        // named "cap". The actor only points at the piece, which was created under the root's
        // transform.
        actor.*f.field = &piece;
    }
    return actor;
}

}  // namespace TestSupport
