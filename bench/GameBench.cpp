// A frame of the game scene in play (headless): the clock, the balloon ticks, the suitors' idle
// gestures and the animators of thirteen actors.
#include "content/CupidoraApp.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/core/Time.h"
#include "ProcessMallocs.h"
#include "support/AllocationCounter.h"
#include "support/GlCallCounter.h"
#include "support/OffscreenApp.h"
#include "support/ScriptFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void BM_GameSteadyFrame(benchmark::State& state) {
    Platform::Log::SetStderrLevel(Platform::LogLevel::Error);
    Platform::HeadlessApp app(Cupidora::Content::MakeApp(), {"--scene", "Game", "--seed", "3"});
    app.StepSeconds(1.0);
    app.Inject(R"({"mouse":{"left":true,"right":false,"x":360,"y":640,"wheel":0.0}})");
    app.Step();
    app.Inject(R"({"mouse":{"left":false,"right":false,"x":360,"y":640,"wheel":0.0}})");
    app.StepSeconds(2.0);
    int64_t frames = 0;
    const int64_t before = TestSupport::AllocationCount();
    for (auto _ : state) {
        // The clock runs out after 40 seconds; keep the play in its steady part.
        if (Cupidora::GameManager* game = Cupidora::GameManager::Instance()) game->m_time = 30.0f;
        app.Step();
        ++frames;
    }
    const int64_t allocations = TestSupport::AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    const auto* game = Cupidora::GameManager::Instance();
    state.counters["in_game"] =
        game != nullptr && game->GetCurrentSequence() == Cupidora::GameManager::Sequence::Game;
}
BENCHMARK(BM_GameSteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// One drawn frame of the play through SDL's off-screen driver (software GL), the actors standing in
// their rows: its time, and what it asks of the GL (draw calls, GL calls, buffer uploads).
void BM_GameFrameOffscreen(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const TestSupport::ScriptFile script(
        {R"({"frame":120,"mouse":{"left":true,"right":false,"x":360,"y":640,"wheel":0.0}})",
         R"({"frame":122,"mouse":{"left":false,"right":false,"x":360,"y":640,"wheel":0.0}})"});
    Platform::OffscreenApp app(Cupidora::Content::MakeApp(),
                               {"--scene", "Game", "--seed", "7", "--input", script.path()});
    if (!app.booted()) {
        state.SkipWithError(app.error().c_str());
        return;
    }
    while (!app.engine().finished() && Platform::Time::frameCount() < 240) app.engine().Step();
    TestSupport::GlCallCounter counter;
    int64_t frames = 0;
    const int64_t mallocsBefore = BenchSupport::ProcessMallocCount();
    double meshBytes = 0.0;
    for (auto _ : state) {
        if (Cupidora::GameManager* game = Cupidora::GameManager::Instance()) game->m_time = 30.0f;
        app.engine().Step();
        ++frames;
        if (const Platform::GlRenderer* renderer = app.backend().renderer())
            meshBytes += static_cast<double>(renderer->meshBytesUploaded());
    }
    const auto perFrame = [&](int64_t n) { return frames > 0 ? static_cast<double>(n) / static_cast<double>(frames) : 0.0; };
    state.counters["draw_calls"] = perFrame(counter.draws());
    state.counters["gl_calls"] = perFrame(counter.calls());
    state.counters["uploads"] = perFrame(counter.calls("glBufferData") + counter.calls("glBufferSubData"));
    // Every allocation of the process, the driver's above all; BM_BareFrameOffscreen is the floor.
    state.counters["mallocs_per_frame"] = perFrame(BenchSupport::ProcessMallocCount() - mallocsBefore);
    // Bytes of mesh data sent a frame: the item entries, and the batch when its pieces changed.
    state.counters["mesh_bytes"] = frames > 0 ? meshBytes / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_GameFrameOffscreen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
