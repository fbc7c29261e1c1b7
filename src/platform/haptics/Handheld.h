#pragma once

#include <cstdint>

namespace Platform {

// The running backend's vibrator, for game and framework code. Without an engine, or on a
// backend that has no vibrator, the device cannot vibrate and the calls do nothing.
class Handheld {
public:
    Handheld() = delete;

    [[nodiscard]] static bool HasVibrator();
    // Starts a vibration of that many milliseconds; a length below 1 does nothing.
    static void Vibrate(int64_t milliseconds);
    static void VibrateDefault();
};

}  // namespace Platform
