#pragma once

#include "game/FinalWindow.h"

namespace Cupidora {

// The time-out window; its opening animation is the state "TimeoutAwake".
class TimeoutWindow final : public FinalWindow {
protected:
    [[nodiscard]] std::string_view awakeStateName() const override { return "TimeoutAwake"; }
};

}  // namespace Cupidora
