/*
 * Forwards vibration calls to the current engine's backend, looking the vibrator up anew on each
 * call so that no pointer outlives its engine.
 */
#include "platform/haptics/Handheld.h"

#include "platform/core/Engine.h"
#include "platform/haptics/Vibrator.h"

namespace Platform {
namespace {

// Null without an engine or a vibrator; callers must check.
Vibrator* Current() {
    Engine* engine = Engine::Current();
    return engine != nullptr ? engine->backend().vibrator() : nullptr;
}

}  // namespace

bool Handheld::HasVibrator() {
    const Vibrator* vibrator = Current();
    return vibrator != nullptr && vibrator->HasVibrator();
}

void Handheld::Vibrate(int64_t milliseconds) {
    if (milliseconds < 1) return;
    if (Vibrator* vibrator = Current()) vibrator->Vibrate(milliseconds);
}

void Handheld::VibrateDefault() {
    if (Vibrator* vibrator = Current()) vibrator->VibrateDefault();
}

}  // namespace Platform
