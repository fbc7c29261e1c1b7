#pragma once

#include <cstdint>

namespace Quillkit {

// Short vibrations by strength, for the game to call. The device is reached through the engine's
// vibrator: the Android vibrator service on a phone, controller rumble on a desktop.
class DeviceVibration {
public:
    DeviceVibration() = delete;

    enum class VibType : int32_t { Small = 0, Small2 = 1, Middle = 2, Large = 3 };

    // Small 20 ms, Small2 40 ms, Middle 100 ms, Large the device's default vibration; nothing on a
    // device that cannot vibrate, or for any other value.
    static void Vibrate(VibType _vibType);
    // The system sound ids 1519 (25 ms), 1520 (40 ms) and 1521 (100 ms); any other id does nothing.
    // It does not ask whether the device can vibrate.
    static void PlaySystemSound(int32_t soundId);
    static void VibrateAndroid(int64_t milliseconds);
};

}  // namespace Quillkit
