#pragma once

#include "platform/haptics/Vibrator.h"

namespace Platform {

// Vibration on Android: the vibrator system service of the player activity, reached through JNI.
// Set up on construction: the player class, its static field "currentActivity", and the result of
// the activity's getSystemService("vibrator"). Any step that fails leaves a device that cannot
// vibrate, with the reason in the log. Main thread only, like the JNI environment it is given.
class AndroidVibrator final : public Vibrator {
public:
    // The app's activity class, which keeps the running activity in its static "currentActivity".
    static constexpr const char* kPlayerClass = "com/cupidora/app/PlayerActivity";

    // `jniEnv` is the main thread's JNIEnv* (SDL_AndroidGetJNIEnv()).
    explicit AndroidVibrator(void* jniEnv);
    ~AndroidVibrator() override;

    [[nodiscard]] bool HasVibrator() const override;
    void Vibrate(int64_t milliseconds) override;

private:
    void* m_env = nullptr;              // JNIEnv*
    void* m_playerClass = nullptr;      // global jclass
    void* m_currentActivity = nullptr;  // global jobject
    void* m_vibrator = nullptr;         // global jobject (android.os.Vibrator)
    void* m_hasVibrator = nullptr;      // jmethodID
    void* m_vibrate = nullptr;          // jmethodID
};

}  // namespace Platform
