#pragma once

#include <cstdint>

namespace Platform {

// What a backend provides to make the device vibrate. Each call only starts the vibration and
// returns at once.
class Vibrator {
public:
    // The length of the plain handheld vibration where the device names none of its own.
    static constexpr int64_t kDefaultMilliseconds = 400;

    Vibrator() = default;
    Vibrator(const Vibrator&) = delete;
    Vibrator& operator=(const Vibrator&) = delete;
    virtual ~Vibrator() = default;

    [[nodiscard]] virtual bool HasVibrator() const = 0;
    virtual void Vibrate(int64_t milliseconds) = 0;
    // The device's own default vibration.
    virtual void VibrateDefault() { Vibrate(kDefaultMilliseconds); }
};

}  // namespace Platform
