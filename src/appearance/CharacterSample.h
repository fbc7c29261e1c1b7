#pragma once

#include "appearance/Character.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Cupidora {

// Dresses the actor of its own object again every frame: a random actor shows a new look each
// frame, a set actor keeps its look.
class CharacterSample final : public Platform::Component {
public:
    Platform::Handle<Character> m_character;

    void Awake() override { m_character = gameObject().GetComponent<Character>(); }
    void Update() override {
        if (Character* character = m_character.get()) character->SetClothing();
    }
};

}  // namespace Cupidora
