// Entries a page's tests call from JavaScript (Module._cupidora_...): the library functions that
// nothing in the game calls yet, reached through the same code a game would call. Only the web
// build has them.

#include "services/DeviceVibration.h"

#include <emscripten.h>

#include <cstdint>

extern "C" {

EMSCRIPTEN_KEEPALIVE void cupidora_vibrate_by_type(int32_t type) {
    Quillkit::DeviceVibration::Vibrate(static_cast<Quillkit::DeviceVibration::VibType>(type));
}

EMSCRIPTEN_KEEPALIVE void cupidora_play_system_sound(int32_t soundId) {
    Quillkit::DeviceVibration::PlaySystemSound(soundId);
}

}  // extern "C"
