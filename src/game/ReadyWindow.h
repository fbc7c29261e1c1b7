#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/TextLabel.h"

namespace Cupidora {

// The window before a play: its tap-to-start text blinks, and a tap starts the play.
class ReadyWindow final : public Platform::Component {
public:
    Platform::Handle<Platform::TextLabel> m_tapstartText;
    // Seconds of one blink.
    const float LOOP_TIME = 2.0f;

    // The window's tap (wired by the template).
    void OnPointerClick();

    void Update() override;
};

}  // namespace Cupidora
