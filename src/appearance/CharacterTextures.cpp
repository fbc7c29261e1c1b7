#include "appearance/CharacterTextures.h"

#include "platform/core/Component.h"

namespace Cupidora {

const CharacterTextures* CharacterTextures::Roster() {
    // The holder's handle reads null once it is gone, and so does the roster with it.
    return s_rosterHolder.get() != nullptr ? s_roster : nullptr;
}

void CharacterTextures::RegisterAsRoster(Platform::Component& holder) const {
    s_rosterHolder = &holder;
    s_roster = this;
}

}  // namespace Cupidora
