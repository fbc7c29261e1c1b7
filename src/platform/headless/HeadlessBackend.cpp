/*
 * Runs the engine without a display: time advances by a constant step, and scripted events are
 * played by the engine's frame count.
 */
#include "platform/headless/HeadlessBackend.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <thread>

namespace Platform {

bool HeadlessBackend::Initialize(Engine& engine) {
    m_vibrator = std::make_unique<HeadlessVibrator>(engine.options().platform != RuntimePlatform::Desktop);
    return true;
}

double HeadlessBackend::NextFrameSeconds(Engine& /*engine*/) {
    if (m_realTime) {
        const auto now = std::chrono::steady_clock::now();
        if (m_nextFrame > now) std::this_thread::sleep_until(m_nextFrame);
        // Planning from the later of the schedule and now avoids catch-up bursts. With a 0.02 s
        // step and a frame planned for 1.00, arriving at 0.99 plans 1.02, while arriving at 1.05
        // plans 1.07.
        m_nextFrame =
            std::max(m_nextFrame, now) + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                             std::chrono::duration<double>(m_frameSeconds));
    }
    return m_frameSeconds;
}

void HeadlessBackend::PollEvents(Engine& engine) { m_script.Apply(engine, Time::frameCount()); }

void HeadlessBackend::Render(Engine& engine) {
    // Nothing is drawn, but the steps that belong to rendering still run.
    engine.RunPostRenderStep();
    engine.RunGuiStep();
}

void HeadlessBackend::Shutdown(Engine& /*engine*/) {}

}  // namespace Platform
