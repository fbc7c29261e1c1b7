// Start-up: from process start to the first frame drawn off-screen, for the game and for a bare
// SDL2 + OpenGL program that opens the same context and clears one frame. Both run as real
// processes to their exit (`--frames 1` for the game), so both counts hold the same kind of
// teardown; the ratio is the figure to watch.
#include "content/LogoArt.h"
#include "platform/ui/FontLibrary.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Wall seconds from spawning the program to its exit; negative when it failed.
double RunSeconds(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 0, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1.0;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_StartToFirstFrameOffscreen(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::vector<std::string> game{CUPIDORA_EXE, "--offscreen", "--frames", "1", "--seed", "1"};
    const std::vector<std::string> bare{CUPIDORA_BARE_GL_EXE};
    double gameTotal = 0.0;
    double bareTotal = 0.0;
    for (auto _ : state) {
        const double g = RunSeconds(game);
        const double b = RunSeconds(bare);
        if (g < 0.0 || b < 0.0) {
            state.SkipWithError("a program did not run to a clean exit");
            return;
        }
        gameTotal += g;
        bareTotal += b;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["game_ms"] = gameTotal * 1000.0 / n;
    state.counters["bare_ms"] = bareTotal * 1000.0 / n;
    state.counters["ratio"] = bareTotal > 0.0 ? gameTotal / bareTotal : 0.0;
}
// The logo's two pictures, painted as the first scene paints them at start-up (the font's glyphs
// for their words stay loaded after the first round, as they are after the first paint).
void BM_PaintLogoArt(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Cupidora::Content::LogoArt::TitleSprite());
        benchmark::DoNotOptimize(Cupidora::Content::LogoArt::StudioMarkSprite());
    }
}
BENCHMARK(BM_PaintLogoArt)->Unit(benchmark::kMillisecond);

// The logo's title word from a cold font, as at start-up: the face opened, its glyphs rendered.
void BM_RasterizeWordFromColdFont(benchmark::State& state) {
    for (auto _ : state) {
        Platform::FontLibrary::SetFontDir("");
        benchmark::DoNotOptimize(Platform::FontLibrary::RasterizeToTexture("Cupidora", 100, {1, 1, 1, 1}));
    }
}
BENCHMARK(BM_RasterizeWordFromColdFont)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_StartToFirstFrameOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
