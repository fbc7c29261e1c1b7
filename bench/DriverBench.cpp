// The floor for what a drawn frame asks of the process's allocator: the bare SDL2 + OpenGL frame
// (clear, swap, flush) in the same off-screen context as the game's window backend. The game's
// frames report the same counter (mallocs_per_frame) in GameBench and CatalogueBench.
#include "ProcessMallocs.h"
#include "bare/BareContext.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace {

void BM_BareFrameOffscreen(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_Window* window = OpenBareContext(SDL_GL_CONTEXT_PROFILE_CORE, 3, 3);
    if (window == nullptr) {
        state.SkipWithError("the bare off-screen context did not open");
        return;
    }
    SDL_GL_SetSwapInterval(0);
    const auto frame = [&] {
        glViewport(0, 0, 720, 1280);
        glClearColor(1.0f, 0.95f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        glFlush();
    };
    for (int i = 0; i < 10; ++i) frame();
    int64_t frames = 0;
    const int64_t before = BenchSupport::ProcessMallocCount();
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["mallocs_per_frame"] =
        frames > 0 ? static_cast<double>(BenchSupport::ProcessMallocCount() - before) / static_cast<double>(frames)
                   : 0.0;
    SDL_GL_DeleteContext(SDL_GL_GetCurrentContext());
    SDL_DestroyWindow(window);
    SDL_Quit();
}
BENCHMARK(BM_BareFrameOffscreen)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
