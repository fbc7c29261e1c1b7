// CPU of whole headless plays played by the autoplay, from the scene load to the tap on the final
// window: a winning play (match) and a play whose 40-second clock runs out (idle); and a whole
// run of 100 winning plays, from the engine's start to its end, as `--plays 100` runs it.
#include "content/CupidoraApp.h"
#include "game/AutoPlayer.h"
#include "platform/core/Log.h"
#include "platform/harness/HeadlessApp.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void PlayOnePlayAfterAnother(benchmark::State& state, const char* mode) {
    Platform::Log::SetStderrLevel(Platform::LogLevel::Error);
    Platform::HeadlessApp app(Cupidora::Content::MakeApp(),
                              {"--scene", "Game", "--autoplay", mode, "--plays", "1000000", "--seed", "1"});
    auto* bot = dynamic_cast<Cupidora::AutoPlayer*>(app.engine().inputSource());
    if (!app.booted() || bot == nullptr) {
        state.SkipWithError("the autoplay did not boot");
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        const int32_t before = bot->playsFinished();
        while (bot->playsFinished() == before && !app.engine().finished()) {
            app.Step();
            ++frames;
        }
    }
    state.counters["frames_per_play"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}

void BM_AutoplayMatchPlay(benchmark::State& state) { PlayOnePlayAfterAnother(state, "match"); }
BENCHMARK(BM_AutoplayMatchPlay)->Unit(benchmark::kMillisecond);

void BM_AutoplayIdlePlay(benchmark::State& state) { PlayOnePlayAfterAnother(state, "idle"); }
BENCHMARK(BM_AutoplayIdlePlay)->Unit(benchmark::kMillisecond);

void BM_AutoplayHundredPlays(benchmark::State& state) {
    Platform::Log::SetStderrLevel(Platform::LogLevel::Error);
    for (auto _ : state) {
        Platform::HeadlessApp app(Cupidora::Content::MakeApp(),
                                  {"--scene", "Game", "--autoplay", "match", "--plays", "100", "--seed", "3"});
        auto* bot = dynamic_cast<Cupidora::AutoPlayer*>(app.engine().inputSource());
        if (!app.booted() || bot == nullptr) {
            state.SkipWithError("the autoplay did not boot");
            return;
        }
        while (!app.engine().finished()) app.Step();
        if (bot->playsFinished() != 100) {
            state.SkipWithError("the run ended before its hundredth play");
            return;
        }
    }
}
BENCHMARK(BM_AutoplayHundredPlays)->Unit(benchmark::kMillisecond);

}  // namespace
