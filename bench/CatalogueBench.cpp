// The appearance catalogue: building its 1739 actors, and drawing its frames off-screen.
#include "ProcessMallocs.h"
#include "content/CupidoraApp.h"
#include "platform/core/CommandLine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlBackend.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// From boot to the first frame in which every actor has dressed; tearing the scene down again is
// not part of building it.
void BM_CatalogueBuild(benchmark::State& state) {
    for (auto _ : state) {
        auto app = std::make_unique<Platform::HeadlessApp>(Cupidora::Content::MakeApp(),
                                                           std::vector<std::string>{"--scene", "Catalogue"});
        app->Step(2);
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CatalogueBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

// One drawn frame of the whole catalogue through SDL's off-screen driver (software GL): the time
// of the frame, the draw calls it took, and the part of it that is the renderer's own CPU work.
void BM_CatalogueFrameOffscreen(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    auto options =
        Platform::CommandLine::Parse({"--offscreen", "--scene", "Catalogue", "--seed", "0"}, error);
    if (!options) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto backend = std::make_unique<Platform::SdlBackend>();
    Platform::SdlBackend* sdl = backend.get();
    Platform::Engine engine(Cupidora::Content::MakeApp(), std::move(*options), std::move(backend));
    if (!engine.Boot()) {
        state.SkipWithError("the off-screen backend did not boot");
        return;
    }
    for (int i = 0; i < 3; ++i) engine.Step();
    double rendererSeconds = 0.0;
    int64_t frames = 0;
    double meshBytes = 0.0;
    const int64_t mallocsBefore = BenchSupport::ProcessMallocCount();
    for (auto _ : state) {
        engine.Step();
        rendererSeconds += sdl->rendererCpuSeconds();
        ++frames;
        if (const Platform::GlRenderer* renderer = sdl->renderer())
            meshBytes += static_cast<double>(renderer->meshBytesUploaded());
    }
    // Every allocation of the process, the driver's above all; BM_BareFrameOffscreen is the floor.
    state.counters["mallocs_per_frame"] =
        frames > 0 ? static_cast<double>(BenchSupport::ProcessMallocCount() - mallocsBefore) / static_cast<double>(frames)
                   : 0.0;
    state.counters["draw_calls"] = static_cast<double>(sdl->drawCalls());
    state.counters["culled"] = static_cast<double>(sdl->culledRenderers());
    // Bytes of mesh data sent a frame: the item entries, and the batch when its pieces changed.
    state.counters["mesh_bytes"] = benchmark::Counter(meshBytes, benchmark::Counter::kAvgIterations);
    // The renderer's own CPU work a frame (collect, cull, sort, item data), GL calls left out:
    // added to the headless frame it gives the frame's CPU cost on a device, where the GPU rasterizes.
    state.counters["renderer_cpu_ms"] =
        benchmark::Counter(rendererSeconds * 1000.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CatalogueFrameOffscreen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

namespace {

// A frame of the catalogue with nothing drawn: the game-side work alone.
void BM_CatalogueFrameHeadless(benchmark::State& state) {
    Platform::HeadlessApp app(Cupidora::Content::MakeApp(), {"--scene", "Catalogue"});
    app.Step(3);
    for (auto _ : state) app.Step();
}
BENCHMARK(BM_CatalogueFrameHeadless)->Unit(benchmark::kMillisecond);

}  // namespace
