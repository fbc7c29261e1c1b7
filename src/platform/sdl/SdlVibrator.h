#pragma once

#include "platform/haptics/Vibrator.h"

#include <vector>

union SDL_Event;

namespace Platform {

// Vibration on a desktop: the rumble of the game controllers attached, which the backend opens
// and closes as they come and go. With none attached the device cannot vibrate.
class SdlVibrator final : public Vibrator {
public:
    SdlVibrator();
    ~SdlVibrator() override;

    [[nodiscard]] bool HasVibrator() const override;
    void Vibrate(int64_t milliseconds) override;
    // Controller added and removed events; other events are ignored.
    void HandleEvent(const SDL_Event& event);

private:
    bool m_started = false;
    std::vector<void*> m_controllers;  // SDL_GameController
};

}  // namespace Platform
