/*
 * Shows or hides an actor's check balloon and sets the single hobby icon in it. ShowHobbyAt
 * decides from the index whether the balloon is visible and reports the hobby id, leaving the
 * sprite lookup to SetHobbyId.
 */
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

// The balloon may be null: the returned id depends only on the list and the index, so a caller
// gets the same answer with or without one.
int32_t CheckBalloon::ShowHobbyAt(CheckBalloon* balloon, const std::vector<int32_t>& hobbies, int32_t index) {
    if (index < 0) {
        if (balloon != nullptr) balloon->gameObject().SetActive(false);
        return -1;
    }
    if (balloon != nullptr) balloon->gameObject().SetActive(true);
    if (static_cast<size_t>(index) >= hobbies.size()) return -1;
    const int32_t id = hobbies[static_cast<size_t>(index)];
    if (balloon != nullptr) balloon->SetHobbyId(id);
    return id;
}

}  // namespace Cupidora
