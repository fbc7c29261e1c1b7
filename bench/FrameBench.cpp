// Cost of the engine's frame loop with the resident framework running, and of a whole boot.
#include "content/CupidoraApp.h"
#include "platform/core/Log.h"
#include "platform/harness/HeadlessApp.h"

#include <benchmark/benchmark.h>

namespace {

void BM_EmptySceneFrame(benchmark::State& state) {
    Platform::HeadlessApp app(Cupidora::Content::MakeApp(), {"--scene", "Empty"});
    app.Step(10);
    for (auto _ : state) app.Step();
}
BENCHMARK(BM_EmptySceneFrame);

void BM_BootAndFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        Platform::HeadlessApp app(Cupidora::Content::MakeApp(), {"--scene", "Empty"});
        app.Step();
    }
}
BENCHMARK(BM_BootAndFirstFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
