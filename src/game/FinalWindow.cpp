#include "game/FinalWindow.h"

#include "game/CommonExtensions.h"
#include "game/GameManager.h"
#include "platform/core/SceneObject.h"

namespace Cupidora {

void FinalWindow::Update() {
    Platform::Animator* animator = m_animator.get();
    if (animator == nullptr || isEndAnimation) return;
    const Platform::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    if (info.IsName(awakeStateName()) && info.normalizedTime >= 1.0f) isEndAnimation = true;
}

void FinalWindow::OnPointerClick() {
    if (!isEndAnimation || m_routineDestroy) return;
    // The game-clear window opens while the hearts still rise and the play's end is not yet
    // reported; reloading then would lose the report, so the tap waits for the play to be over.
    if (const GameManager* game = GameManager::Instance(); game != nullptr && !game->IsOver()) return;
    m_routineDestroy = StartRoutine(CoDestroy());
}

Platform::Routine FinalWindow::CoDestroy() {
    co_await CommonExtensions::LoadScene("Game", 0.5f);
    Platform::SceneObject::Destroy(&gameObject());
    m_routineDestroy.reset();
}

}  // namespace Cupidora
