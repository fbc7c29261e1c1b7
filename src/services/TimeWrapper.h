#pragma once

#include <cstdint>

namespace BaseSystem {

// The framework's front for the engine clock; each value is the engine's value of the same name.
class TimeWrapper {
public:
    TimeWrapper() = delete;

    // Scaled seconds since start, at the start of this frame.
    [[nodiscard]] static float time();
    [[nodiscard]] static float timeSinceLevelLoad();
    // Scaled seconds of the last frame.
    [[nodiscard]] static float deltaTime();
    [[nodiscard]] static float fixedTime();
    [[nodiscard]] static float fixedDeltaTime();
    static void fixedDeltaTime(float value);
    [[nodiscard]] static float maximumDeltaTime();
    [[nodiscard]] static float smoothDeltaTime();
    // 1 = real time, 0 = paused.
    [[nodiscard]] static float timeScale();
    static void timeScale(float value);
    [[nodiscard]] static int32_t frameCount();
    [[nodiscard]] static int32_t renderedFrameCount();
    // Real seconds since start, unaffected by the time scale.
    [[nodiscard]] static float realtimeSinceStartup();
    // Fixed frame rate for capture: each frame then takes 1 / rate seconds; 0 = off.
    [[nodiscard]] static int32_t captureFramerate();
    static void captureFramerate(int32_t value);
};

}  // namespace BaseSystem
