#pragma once

#include "game/FinalWindow.h"

namespace Cupidora {

// The game-clear window; its opening animation is the state "GameClearAwake".
class GameClearWindow final : public FinalWindow {
protected:
    [[nodiscard]] std::string_view awakeStateName() const override { return "GameClearAwake"; }
};

}  // namespace Cupidora
