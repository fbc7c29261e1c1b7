#pragma once

#include "platform/core/Backend.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/HeadlessVibrator.h"
#include "platform/input/ScriptedInput.h"

#include <chrono>
#include <memory>

namespace Platform {

// No window, no GPU, no audio: every frame takes the fixed step and input comes from a script or
// from what a test injects. Everything else runs as in a window.
class HeadlessBackend final : public Backend {
public:
    // With `realTime` each frame waits out its step on the wall clock, for runs that a person
    // watches; tests and simulations leave it off and run as fast as they can.
    HeadlessBackend(double frameSeconds, ScriptedInput script, bool realTime = false)
        : m_frameSeconds(frameSeconds), m_script(std::move(script)), m_realTime(realTime) {}

    bool Initialize(Engine& engine) override;
    double NextFrameSeconds(Engine& engine) override;
    void PollEvents(Engine& engine) override;
    void Render(Engine& engine) override;
    void Shutdown(Engine& engine) override;
    AudioDevice* audio() override { return &m_audio; }
    Vibrator* vibrator() override { return m_vibrator.get(); }

    // Input a test adds while the engine runs; it acts from the start of the frame it names.
    void Inject(const ScriptedInputEvent& event) { m_script.Add(event); }

private:
    double m_frameSeconds;
    ScriptedInput m_script;
    bool m_realTime;
    HeadlessAudioDevice m_audio;
    std::unique_ptr<HeadlessVibrator> m_vibrator;
    std::chrono::steady_clock::time_point m_nextFrame{};
};

}  // namespace Platform
