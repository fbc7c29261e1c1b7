#include "game/CharacterManager.h"

namespace Cupidora {

void CharacterManager::Awake() {
    m_instance = this;
    RegisterAsRoster(*this);
}

}  // namespace Cupidora
