#include "game/CharacterManager.h"

namespace Cupidora {

void CharacterManager::Awake() { m_instance = this; }

}  // namespace Cupidora
