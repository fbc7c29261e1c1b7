#pragma once

#include "platform/haptics/Vibrator.h"

#include <vector>

union SDL_Event;

namespace Platform {

// Vibration on a desktop: the rumble of the game controllers attached, which the backend opens
// and closes as they come and go. With none attached the device cannot vibrate; nor can it until
// Start, which the backend calls once the first frame is out (starting SDL's controller support
// scans the input devices, which the first frame need not wait for).
class SdlVibrator final : public Vibrator {
public:
    SdlVibrator() = default;
    ~SdlVibrator() override;

    // Starts SDL's controller support unless it is started; the controllers already attached then
    // arrive as added events with the next poll. No controller support is no error: nothing then
    // vibrates.
    void Start();

    [[nodiscard]] bool HasVibrator() const override;
    void Vibrate(int64_t milliseconds) override;
    // Controller added and removed events; other events are ignored.
    void HandleEvent(const SDL_Event& event);

private:
    bool m_started = false;
    std::vector<void*> m_controllers;  // SDL_GameController
};

}  // namespace Platform
