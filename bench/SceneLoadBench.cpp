// CPU of a replay's scene load (headless): the game scene loaded again over a finished one, as the
// final window's tap does. The build alone (old scene torn down, new one made), and the build plus
// the frames until the ready window is up (the roster casts and dresses its actors on the way).
#include "content/CupidoraApp.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/harness/HeadlessApp.h"

#include <benchmark/benchmark.h>

namespace {

// Steps until the play waits for the ready window's tap; false when it never gets there.
bool StepToReady(Platform::HeadlessApp& app) {
    for (int frame = 0; frame < 60; ++frame) {
        app.Step();
        const Cupidora::GameManager* game = Cupidora::GameManager::Instance();
        // The window opens one frame after the sequence turns to Ready.
        if (game != nullptr && game->GetCurrentSequence() == Cupidora::GameManager::Sequence::Ready) {
            app.Step();
            return true;
        }
    }
    return false;
}

void ReplayLoad(benchmark::State& state, bool toReady) {
    Platform::Log::SetStderrLevel(Platform::LogLevel::Error);
    Platform::HeadlessApp app(Cupidora::Content::MakeApp(), {"--scene", "Game", "--seed", "3"});
    if (!app.booted() || !StepToReady(app)) {
        state.SkipWithError("the game scene did not boot");
        return;
    }
    for (auto _ : state) {
        if (!app.LoadScene("Game") || (toReady && !StepToReady(app))) {
            state.SkipWithError("the game scene did not load again");
            return;
        }
    }
}

void BM_GameReplaySceneBuild(benchmark::State& state) { ReplayLoad(state, false); }
BENCHMARK(BM_GameReplaySceneBuild)->Unit(benchmark::kMillisecond);

void BM_GameReplayLoadToReady(benchmark::State& state) { ReplayLoad(state, true); }
BENCHMARK(BM_GameReplayLoadToReady)->Unit(benchmark::kMillisecond);

}  // namespace
