/*
 * Closes an end window in two stages: the opening animation has to finish before a tap counts, and
 * the play has to be over before the tap acts. Update retries a kept tap each frame until
 * GameManager reports the end.
 */
#include "game/FinalWindow.h"

#include "game/CommonExtensions.h"
#include "game/GameManager.h"
#include "platform/core/SceneObject.h"

namespace Cupidora {

void FinalWindow::Update() {
    if (m_tapKept) StartClosing();
    Platform::Animator* animator = m_animator.get();
    if (animator == nullptr || isEndAnimation) return;
    const Platform::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    // A normalized time of 1 means the state has played through once.
    if (info.IsName(awakeStateName()) && info.normalizedTime >= 1.0f) isEndAnimation = true;
}

void FinalWindow::OnPointerClick() {
    if (!isEndAnimation || m_routineDestroy) return;
    m_tapKept = true;
    StartClosing();
}

// Without a GameManager there is no play to wait for, and closing starts at once.
void FinalWindow::StartClosing() {
    // Reloading before the play is over would lose its finished report, so a kept tap waits.
    if (const GameManager* game = GameManager::Instance(); game != nullptr && !game->IsOver()) return;
    m_tapKept = false;
    // The stored handle blocks a second reload while the fade runs.
    if (!m_routineDestroy) m_routineDestroy = StartRoutine(CoDestroy());
}

Platform::Routine FinalWindow::CoDestroy() {
    co_await CommonExtensions::LoadScene("Game", 0.5f);
    Platform::SceneObject::Destroy(&gameObject());
    m_routineDestroy.reset();
}

}  // namespace Cupidora
