#pragma once

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

#include <optional>
#include <string_view>

namespace Cupidora {

// A window that ends a play: it plays its opening animation, then a tap fades to black and
// reloads the game for the next play. Taps during the opening or the closing do nothing. A tap
// after the opening but before the play has reached its end (the game-clear window opens while
// the hearts still rise) is kept, and acts once the play is over.
class FinalWindow : public Platform::Component {
public:
    Platform::Handle<Platform::Animator> m_animator;
    bool isEndAnimation = false;
    std::optional<Platform::RoutineHandle> m_routineDestroy;

    // The window's tap (wired by the template).
    void OnPointerClick();
    Platform::Routine CoDestroy();

    void Update() override;

private:
    void StartClosing();
    bool m_tapKept = false;

protected:
    // The opening animation's state on layer 0.
    [[nodiscard]] virtual std::string_view awakeStateName() const = 0;
};

}  // namespace Cupidora
