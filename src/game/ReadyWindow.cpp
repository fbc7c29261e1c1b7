/*
 * Blinks the tap-to-start text and, on a tap, destroys its own window object, readies the
 * character roster and switches the game to its Game sequence.
 */
#include "game/ReadyWindow.h"

#include "game/CharacterManager.h"
#include "game/GameManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <cmath>

namespace Cupidora {

void ReadyWindow::Update() {
    Platform::TextLabel* text = m_tapstartText.get();
    if (text == nullptr) return;
    constexpr float kTwoPi = 6.2831855f;
    // Shifts the sine from -1..1 to 0..1: alpha is 0.5 at 0 s, 1 at 0.5 s and 0 at 1.5 s.
    text->color.a = (std::sin(kTwoPi * Platform::Time::time() / LOOP_TIME) + 1.0f) * 0.5f;
}

void ReadyWindow::OnPointerClick() {
    Platform::SceneObject::Destroy(&gameObject());
    if (CharacterManager* roster = CharacterManager::Instance()) roster->SetReady();
    if (GameManager* game = GameManager::Instance()) game->m_currentSequence = GameManager::Sequence::Game;
}

}  // namespace Cupidora
