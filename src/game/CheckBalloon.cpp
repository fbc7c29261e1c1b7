#include "game/CheckBalloon.h"

#include "game/CharacterManager.h"
#include "platform/core/Log.h"

#include <string>

namespace Cupidora {

void CheckBalloon::SetHobbyId(int32_t hobbyId) {
    Platform::SpriteRenderer* renderer = m_hobbyIcon.get();
    const CharacterManager* roster = CharacterManager::Instance();
    if (renderer == nullptr || roster == nullptr) return;
    const auto& icons = roster->hobbyIcons();
    if (hobbyId < 0 || static_cast<size_t>(hobbyId) >= icons.size()) {
        Platform::Log::Error("CheckBalloon: no hobby icon " + std::to_string(hobbyId));
        return;
    }
    renderer->sprite(icons[static_cast<size_t>(hobbyId)]);
}

}  // namespace Cupidora
