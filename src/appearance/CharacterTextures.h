/*
 * Holds the textures that dressing code picks from by index, and keeps track of which instance is
 * the shared roster. Code that owns a filled instance registers it together with a holder
 * component; Character then fetches it through Roster() and reads the sets through const
 * accessors. The order of entries in a set is part of the contract, because the dressers compute
 * indexes from colour, cut or a fixed draw range. A set shorter than its range would leave some
 * looks without a matching entry.
 */
#pragma once

#include "platform/core/Handle.h"
#include "platform/render/Texture.h"

#include <memory>
#include <vector>

namespace Platform {
// A forward declaration is enough, as this header names the type only in a handle and a reference.
class Component;
}

namespace Cupidora {

// The texture sets of the actors' looks, one entry per texture a piece can take. The roster holds
// the sets every actor dresses from; the outfit cycler holds sets of its own.
class CharacterTextures {
public:
    using TextureSet = std::vector<std::shared_ptr<Platform::Texture>>;
    using TextureRef = std::shared_ptr<Platform::Texture>;

    // Indexed by skin colour.
    TextureSet m_skin_textures;
    // Indexed by hair colour.
    TextureSet m_beard_textures;
    // 2 x hair colour + hair cut.
    TextureSet m_hair_a_textures;
    // By hair colour and cut: Dark 0/5, Brown 1/3, Blonde 2/4 for full hair / undercut.
    TextureSet m_hair_b_textures;
    // Female hair of style 0, indexed by hair colour 0 to 2.
    TextureSet m_hair_c_textures;
    // Female hair of style 1, indexed by hair colour 0 to 2.
    TextureSet m_hair_d_textures;
    // Male hair of style 2, indexed by hair colour 0 to 2; it has no cut variants, unlike the a
    // and b sets.
    TextureSet m_hair_e_textures;
    TextureSet m_cap_textures;
    TextureSet m_cap2_textures;
    TextureSet m_cap3_textures;
    // The dressers use entries 0 to 3 here, and 0 to 2 in the two chain sets that follow.
    TextureSet m_chain1_textures;
    TextureSet m_chain2_textures;
    TextureSet m_chain3_textures;
    // The only suit kept as a set. The other ten have a single texture each and are therefore
    // plain references, so code handling suits has to treat this one differently.
    TextureSet m_banker_suit_texture;
    TextureRef m_cock_suit_texture;
    TextureRef m_farmer_suit_texture;
    TextureRef m_fireman_suit_texture;
    TextureRef m_mechanic_suit_texture;
    TextureRef m_nurse_suit_texture;
    TextureRef m_police_suit_texture;
    TextureRef m_roober_suit_texture;
    TextureRef m_security_guard_suit_texture;
    TextureRef m_seller_suit_texture;
    TextureRef m_worker_suit_texture;
    // Entries 0 to 5 can be drawn.
    TextureSet m_glasses_texture;
    TextureSet m_jacket_textures;
    // Entries 0 to 16 can be drawn.
    TextureSet m_pullover_textures;
    // Entries 0 to 10 can be drawn.
    TextureSet m_scarf_textures;
    // Entries 0 to 13 can be drawn.
    TextureSet m_shirt_textures;
    // The three shoe sets differ in length: draws reach entry 7 here, 6 in the second and 5 in the
    // third. Each shoe piece therefore needs its own range in the dressing code.
    TextureSet m_shoes1_textures;
    TextureSet m_shoes2_textures;
    TextureSet m_shoes3_textures;
    // Entries 0 to 10 can be drawn, whereas the long trousers go up to 14. Both are indexed by the
    // same trouser texture field in Character, which is why the cap there depends on the garment.
    TextureSet m_shortpants_textures;
    // Entries 0 to 20 can be drawn, the longest range among the upper clothes; the tank tops stop
    // at 10.
    TextureSet m_t_shirt_textures;
    TextureSet m_tank_top_textures;
    TextureSet m_trousers_textures;

    // The accessors return references, so dressing copies neither a vector nor a shared pointer.
    // Such a reference is valid only as long as this object lives.
    [[nodiscard]] const TextureSet& skin_textures() const { return m_skin_textures; }
    [[nodiscard]] const TextureSet& beard_textures() const { return m_beard_textures; }
    [[nodiscard]] const TextureSet& hair_a_textures() const { return m_hair_a_textures; }
    [[nodiscard]] const TextureSet& hair_b_textures() const { return m_hair_b_textures; }
    [[nodiscard]] const TextureSet& hair_c_textures() const { return m_hair_c_textures; }
    [[nodiscard]] const TextureSet& hair_d_textures() const { return m_hair_d_textures; }
    [[nodiscard]] const TextureSet& hair_e_textures() const { return m_hair_e_textures; }
    [[nodiscard]] const TextureSet& cap_textures() const { return m_cap_textures; }
    [[nodiscard]] const TextureSet& cap2_textures() const { return m_cap2_textures; }
    [[nodiscard]] const TextureSet& cap3_textures() const { return m_cap3_textures; }
    [[nodiscard]] const TextureSet& chain1_textures() const { return m_chain1_textures; }
    [[nodiscard]] const TextureSet& chain2_textures() const { return m_chain2_textures; }
    [[nodiscard]] const TextureSet& chain3_textures() const { return m_chain3_textures; }
    // Returns the whole set, while the other suit accessors return one texture.
    [[nodiscard]] const TextureSet& banker_suit_texture() const { return m_banker_suit_texture; }
    [[nodiscard]] const TextureRef& cock_suit_texture() const { return m_cock_suit_texture; }
    [[nodiscard]] const TextureRef& farmer_suit_texture() const { return m_farmer_suit_texture; }
    [[nodiscard]] const TextureRef& fireman_suit_texture() const { return m_fireman_suit_texture; }
    [[nodiscard]] const TextureRef& mechanic_suit_texture() const { return m_mechanic_suit_texture; }
    [[nodiscard]] const TextureRef& nurse_suit_texture() const { return m_nurse_suit_texture; }
    [[nodiscard]] const TextureRef& police_suit_texture() const { return m_police_suit_texture; }
    [[nodiscard]] const TextureRef& roober_suit_texture() const { return m_roober_suit_texture; }
    [[nodiscard]] const TextureRef& security_guard_suit_texture() const {
        return m_security_guard_suit_texture;
    }
    [[nodiscard]] const TextureRef& seller_suit_texture() const { return m_seller_suit_texture; }
    [[nodiscard]] const TextureRef& worker_suit_texture() const { return m_worker_suit_texture; }
    [[nodiscard]] const TextureSet& glasses_texture() const { return m_glasses_texture; }
    [[nodiscard]] const TextureSet& jacket_textures() const { return m_jacket_textures; }
    [[nodiscard]] const TextureSet& pullover_textures() const { return m_pullover_textures; }
    [[nodiscard]] const TextureSet& scarf_textures() const { return m_scarf_textures; }
    [[nodiscard]] const TextureSet& shirt_textures() const { return m_shirt_textures; }
    [[nodiscard]] const TextureSet& shoes1_textures() const { return m_shoes1_textures; }
    [[nodiscard]] const TextureSet& shoes2_textures() const { return m_shoes2_textures; }
    [[nodiscard]] const TextureSet& shoes3_textures() const { return m_shoes3_textures; }
    [[nodiscard]] const TextureSet& shortpants_textures() const { return m_shortpants_textures; }
    [[nodiscard]] const TextureSet& t_shirt_textures() const { return m_t_shirt_textures; }
    [[nodiscard]] const TextureSet& tank_top_textures() const { return m_tank_top_textures; }
    [[nodiscard]] const TextureSet& trousers_textures() const { return m_trousers_textures; }

    // The sets the actors dress from: the roster's that registered last, while that roster lives;
    // nullptr when there is none.
    [[nodiscard]] static const CharacterTextures* Roster();

protected:
    // Makes these sets the ones the actors dress from, for as long as `holder`, the component
    // they belong to, lives.
    void RegisterAsRoster(Platform::Component& holder) const;

private:
    // Stands guard for the raw pointer below: the handle turns null when the component is
    // destroyed, which a plain pointer cannot show.
    static inline Platform::Handle<Platform::Component> s_rosterHolder;
    // Not reset when its owner goes away, so it may dangle. Read it through Roster(), which checks
    // the holder first. A later registration replaces both values together, and they have to stay
    // a pair.
    static inline const CharacterTextures* s_roster = nullptr;
};

}  // namespace Cupidora
