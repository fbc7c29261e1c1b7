// Start-up: from process start to the first frame drawn off-screen, for the game (with the logo
// and with the play as its first scene) and for a bare SDL2 + OpenGL program that opens the same
// context and clears one frame. Both run as real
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

#include <algorithm>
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

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    if (n == 0) return 0.0;
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) * 0.5;
}

// The logo as the first scene (where a player's start begins) and the play as the first scene (the
// heaviest first frame: the actors' textures and the mesh program's first use), each against the
// bare program run in the same round; ratios of the medians, so a round slowed by the machine's
// other work moves both sides.
void BM_StartToFirstFrameOffscreen(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto gameArgs = [](const char* scene) {
        return std::vector<std::string>{CUPIDORA_EXE, "--offscreen", "--frames", "1", "--seed", "1",
                                        "--scene",    scene,         "--trace",  "/dev/fd/3"};
    };
    const std::vector<std::string> logo = gameArgs("Logo");
    const std::vector<std::string> game = gameArgs("Game");
    const std::vector<std::string> bare{CUPIDORA_BARE_GL_EXE};
    std::vector<double> logoMarker, logoExit, gameMarker, gameExit, bareMarker, bareExit;
    for (auto _ : state) {
        const Timing l = Run(logo, 3, R"("type":"exit")");
        const Timing g = Run(game, 3, R"("type":"exit")");
        const Timing b = Run(bare, 1, "drawn");
        if (l.toMarker < 0.0 || g.toMarker < 0.0 || b.toMarker < 0.0) {
            state.SkipWithError("a program did not run to a clean exit");
            return;
        }
        logoMarker.push_back(l.toMarker);
        logoExit.push_back(l.toExit);
        gameMarker.push_back(g.toMarker);
        gameExit.push_back(g.toExit);
        bareMarker.push_back(b.toMarker);
        bareExit.push_back(b.toExit);
    }
    const double bareMs = Median(bareMarker) * 1000.0;
    state.counters["bare_ms"] = bareMs;
    state.counters["logo_ms"] = Median(logoMarker) * 1000.0;
    state.counters["game_ms"] = Median(gameMarker) * 1000.0;
    state.counters["logo_ratio"] = Median(logoMarker) / Median(bareMarker);
    state.counters["game_ratio"] = Median(gameMarker) / Median(bareMarker);
    state.counters["logo_exit_ratio"] = Median(logoExit) / Median(bareExit);
    state.counters["game_exit_ratio"] = Median(gameExit) / Median(bareExit);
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
