// A frame of the game scene in play (headless): the clock, the balloon ticks, the suitors' idle
// gestures and the animators of thirteen actors.
#include "content/CupidoraApp.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/harness/HeadlessApp.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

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
