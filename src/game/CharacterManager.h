#pragma once

#include "appearance/CharacterTextures.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Cupidora {

// The game scene's roster of actors and the holder of what the actors share: the texture sets
// of their looks, read by every actor when it dresses. Every scene in which actors dress holds
// one.
class CharacterManager : public Platform::Component, public CharacterTextures {
public:
    [[nodiscard]] static CharacterManager* Instance() { return m_instance.get(); }

    void Awake() override;

private:
    static inline Platform::Handle<CharacterManager> m_instance;
};

}  // namespace Cupidora
