#pragma once

#include "appearance/CharacterTextures.h"
#include "game/Female.h"
#include "game/Male.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Cupidora {

// The game scene's roster of actors and the holder of what the actors share: the texture sets
// of their looks, read by every actor when it dresses. Every scene in which actors dress holds
// one.
class CharacterManager : public Platform::Component, public CharacterTextures {
public:
    [[nodiscard]] static CharacterManager* Instance() { return m_instance.get(); }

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
