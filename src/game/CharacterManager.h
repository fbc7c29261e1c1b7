#pragma once

#include "game/Female.h"
#include "game/Male.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Cupidora {

// The game scene's roster of actors and the holder of what the actors share: the texture sets
// of their looks, read by every actor when it dresses. Every scene in which actors dress holds
// one. The play's own fields (hobby icons, templates, cast, motion tuning) join with the play.
class CharacterManager : public Platform::Component {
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
    TextureSet m_hair_c_textures;
    TextureSet m_hair_d_textures;
    TextureSet m_hair_e_textures;
    TextureSet m_cap_textures;
    TextureSet m_cap2_textures;
    TextureSet m_cap3_textures;
    TextureSet m_chain1_textures;
    TextureSet m_chain2_textures;
    TextureSet m_chain3_textures;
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
    TextureSet m_glasses_texture;
    TextureSet m_jacket_textures;
    TextureSet m_pullover_textures;
    TextureSet m_scarf_textures;
    TextureSet m_shirt_textures;
    TextureSet m_shoes1_textures;
    TextureSet m_shoes2_textures;
    TextureSet m_shoes3_textures;
    TextureSet m_shortpants_textures;
    TextureSet m_t_shirt_textures;
    TextureSet m_tank_top_textures;
    TextureSet m_trousers_textures;

    [[nodiscard]] static CharacterManager* Instance() { return m_instance.get(); }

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

    // The play: the shared icons, the actor and icon templates (by template name), the cast, the
    // tuning of the check's motions, and demo mode.
    using SpriteList = std::vector<std::shared_ptr<Platform::Sprite>>;
    using MaleList = std::vector<Platform::Handle<Male>>;

    // A hobby id indexes this list.
    SpriteList m_hobbyIcons;
    // 0: pleased, 1: displeased.
    SpriteList m_faceIcons;
    std::string m_faceIconTemplate;
    std::string m_heartIconTemplate;
    std::string m_maleTemplate;
    std::string m_femaleTemplate;
    // Spawn order; a suitor's id is his index.
    MaleList m_maleList;
    Platform::Handle<Female> m_female;
    // Degrees per second, degrees.
    float m_turnSpeed = 100.0f;
    float m_turnAngle = 60.0f;
    // A rejected suitor's start upward speed, fake gravity, sideways speed, tilt speed.
    float m_crashVecY = 10.0f;
    float m_dammyGravity = 9.81f;
    float m_crashSpeed = 100.0f;
    float m_crashAngleSpeed = 100.0f;
    // Use the actors placed in the scene instead of spawning.
    bool m_demo = true;
    MaleList m_demoMales;
    Platform::Handle<Female> m_demoFemale;

    [[nodiscard]] const SpriteList& hobbyIcons() const { return m_hobbyIcons; }
    [[nodiscard]] const SpriteList& faceIcons() const { return m_faceIcons; }
    [[nodiscard]] const std::string& faceIconTemplate() const { return m_faceIconTemplate; }
    [[nodiscard]] const std::string& heartIconTemplate() const { return m_heartIconTemplate; }
    [[nodiscard]] const MaleList& maleList() const { return m_maleList; }
    [[nodiscard]] Female* female() const { return m_female.get(); }
    [[nodiscard]] float turnSpeed() const { return m_turnSpeed; }
    [[nodiscard]] float turnAngle() const { return m_turnAngle; }
    [[nodiscard]] float crashVecY() const { return m_crashVecY; }
    [[nodiscard]] float dammyGravity() const { return m_dammyGravity; }
    [[nodiscard]] float crashSpeed() const { return m_crashSpeed; }
    [[nodiscard]] float crashAngleSpeed() const { return m_crashAngleSpeed; }

    // Builds the cast of the play.
    void InitCharacter();
    void SetMale();
    void SetFemale();
    void SetMaleDemo();
    void SetFemaleDemo();
    void DeleteAllCharacter();
    // Broadcasts to the cast, suitors in list order, then the heroine where she is included.
    void SetReady();
    void ChangeHobbyIcon();
    void SetCheck();
    // Every suitor but the one standing on the right podium.
    void SetCray();
    void SetTimeOver();

    void Awake() override;

private:
    void Register(Male& male);
    void TraceCast() const;

    static inline Platform::Handle<CharacterManager> m_instance;
};

}  // namespace Cupidora
