/*
 * Maps a strength or a sound id to a vibration length and passes it straight to the engine's
 * vibrator, keeping no state between calls.
 */
#include "services/DeviceVibration.h"

#include "platform/haptics/Handheld.h"

namespace Quillkit {

void DeviceVibration::Vibrate(VibType _vibType) {
    if (!Platform::Handheld::HasVibrator()) return;
    switch (_vibType) {
        case VibType::Small:
            VibrateAndroid(20);
            return;
        case VibType::Small2:
            VibrateAndroid(40);
            return;
        case VibType::Middle:
            VibrateAndroid(100);
            return;
        // Large has no length of its own here and leaves the duration to the engine's default
        // vibration.
        case VibType::Large:
            Platform::Handheld::VibrateDefault();
            return;
    }
}

// 1520 and 1521 last as long as Small2 and Middle, but 1519 takes 25 ms where Small takes 20, so
// the ids can't simply be mapped to VibType.
void DeviceVibration::PlaySystemSound(int32_t soundId) {
    switch (soundId) {
        case 1519:
            VibrateAndroid(25);
            return;
        case 1520:
            VibrateAndroid(40);
            return;
        case 1521:
            VibrateAndroid(100);
            return;
        default:
            return;
    }
}

void DeviceVibration::VibrateAndroid(int64_t milliseconds) { Platform::Handheld::Vibrate(milliseconds); }

}  // namespace Quillkit
