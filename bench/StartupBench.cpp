// Start-up: from process start to the first frame drawn off-screen, for the game and for a bare
// SDL2 + OpenGL program that opens the same context and clears one frame. Both run as real
// processes and are timed twice: to the moment each says its first frame went out (the game's
// trace ends with its exit event right after the frame is drawn; the bare program prints "drawn"
// after its swap), and to their exit (`--frames 1` for the game), which adds each one's teardown.
// The ratios are the figures to watch.
#include "content/LogoArt.h"
#include "platform/ui/FontLibrary.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Timing {
    double toMarker = -1.0;  // seconds to the line that says the first frame went out
    double toExit = -1.0;    // seconds to the exit; both negative when the run failed
};

// Spawns the program with descriptor 3 (`markerFd` 3) or its standard output (`markerFd` 1) on a
// pipe, and times it to the first line holding `marker` and to a clean exit.
Timing Run(const std::vector<std::string>& args, int markerFd, const std::string& marker) {
    Timing timing;
    int fds[2];
    if (::pipe(fds) != 0) return timing;
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 0, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);
    // The read end goes first: it may be the very descriptor the write end is to take.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], markerFd);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        return timing;
    }
    std::string seen;
    char buffer[4096];
    double toMarker = -1.0;
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
        seen.append(buffer, static_cast<size_t>(n));
        if (toMarker < 0.0 && seen.find(marker) != std::string::npos) {
            toMarker = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    ::close(fds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return timing;
    timing.toExit = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    timing.toMarker = toMarker;
    return timing;
}

void BM_StartToFirstFrameOffscreen(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::vector<std::string> game{CUPIDORA_EXE, "--offscreen", "--frames", "1",
                                        "--seed",     "1",           "--trace",  "/dev/fd/3"};
    const std::vector<std::string> bare{CUPIDORA_BARE_GL_EXE};
    Timing total{0.0, 0.0};
    Timing bareTotal{0.0, 0.0};
    for (auto _ : state) {
        const Timing g = Run(game, 3, R"("type":"exit")");
        const Timing b = Run(bare, 1, "drawn");
        if (g.toMarker < 0.0 || b.toMarker < 0.0) {
            state.SkipWithError("a program did not run to a clean exit");
            return;
        }
        total.toMarker += g.toMarker;
        total.toExit += g.toExit;
        bareTotal.toMarker += b.toMarker;
        bareTotal.toExit += b.toExit;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["game_ms"] = total.toMarker * 1000.0 / n;
    state.counters["bare_ms"] = bareTotal.toMarker * 1000.0 / n;
    state.counters["ratio"] = total.toMarker / bareTotal.toMarker;
    state.counters["game_exit_ms"] = total.toExit * 1000.0 / n;
    state.counters["bare_exit_ms"] = bareTotal.toExit * 1000.0 / n;
    state.counters["exit_ratio"] = total.toExit / bareTotal.toExit;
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
