#pragma once

#include <cstdint>

namespace Platform {

class Engine;

// The values behind the static queries below; plain data, reset at every boot.
struct TimeState {
    double time = 0.0;
    double levelLoadTime = 0.0;
    double realtime = 0.0;
    double fixedTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.33333334f;
    float smoothDeltaTime = 0.0f;
    float timeScale = 1.0f;
    int32_t frameCount = 0;
    int32_t renderedFrameCount = 0;
    int32_t captureFramerate = 0;
};

// The engine clock. Read anywhere; only the engine advances it, once per frame.
class Time {
public:
    Time() = delete;

    // Scaled seconds since start at the start of this frame.
    [[nodiscard]] static float time() { return static_cast<float>(s.time); }
    [[nodiscard]] static double timeAsDouble() { return s.time; }
    [[nodiscard]] static float timeSinceLevelLoad() { return static_cast<float>(s.time - s.levelLoadTime); }
    // Scaled seconds of the last frame, at most maximumDeltaTime.
    [[nodiscard]] static float deltaTime() { return s.deltaTime; }
    // Real seconds of the last frame, unaffected by the time scale.
    [[nodiscard]] static float unscaledDeltaTime() { return s.unscaledDeltaTime; }
    [[nodiscard]] static float realtimeSinceStartup() { return static_cast<float>(s.realtime); }
    [[nodiscard]] static double realtimeAsDouble() { return s.realtime; }
    [[nodiscard]] static float fixedTime() { return static_cast<float>(s.fixedTime); }
    [[nodiscard]] static float fixedDeltaTime() { return s.fixedDeltaTime; }
    static void fixedDeltaTime(float value) { s.fixedDeltaTime = value > 0.0001f ? value : 0.0001f; }
    [[nodiscard]] static float maximumDeltaTime() { return s.maximumDeltaTime; }
    static void maximumDeltaTime(float value) { s.maximumDeltaTime = value; }
    [[nodiscard]] static float smoothDeltaTime() { return s.smoothDeltaTime; }
    [[nodiscard]] static float timeScale() { return s.timeScale; }
    // Negative scales make no sense for a clock; they are taken as 0.
    static void timeScale(float value) { s.timeScale = value < 0.0f ? 0.0f : value; }
    [[nodiscard]] static int32_t frameCount() { return s.frameCount; }
    [[nodiscard]] static int32_t renderedFrameCount() { return s.renderedFrameCount; }
    [[nodiscard]] static int32_t captureFramerate() { return s.captureFramerate; }
    static void captureFramerate(int32_t value) { s.captureFramerate = value < 0 ? 0 : value; }

private:
    friend class Engine;

    static inline TimeState s{};
};

}  // namespace Platform
