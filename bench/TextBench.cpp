// Text off-screen: the resident memory of a random play drawn frame by frame, and the time-out
// window's opening, whose title scales in over its first frames (the frame times of that opening,
// the resident memory and the bytes the font atlases hold at its peak).
#include "OffscreenPlay.h"
#include "content/CupidoraApp.h"
#include "platform/core/CommandLine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/FontLibrary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

double ResidentMiB() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return 0.0;
    long pages = 0;
    long resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    if (read != 2) return 0.0;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

double AtlasMiB() { return static_cast<double>(Platform::FontLibrary::Stats().bytes) / (1024.0 * 1024.0); }

// Resident memory after 1,000, 2,000 and 3,000 drawn frames of random play (one iteration).
void BM_OffscreenRandomPlayResidentMemory(benchmark::State& state) {
    for (auto _ : state) {
        auto engine = BenchSupport::BootOffscreenPlay(state, "random");
        if (engine == nullptr) return;
        for (int frame = 1; frame <= 3000; ++frame) {
            engine->Step();
            if (frame % 1000 == 0) {
                state.counters["rss_mib_" + std::to_string(frame)] = ResidentMiB();
                state.counters["atlas_mib_" + std::to_string(frame)] = AtlasMiB();
            }
        }
    }
}
BENCHMARK(BM_OffscreenRandomPlayResidentMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// An idle play to its time-out: the frames from the window's appearance through its half-second
// opening (the slowest and the mean), and the memory at the end of the opening.
void BM_OffscreenTimeoutOpening(benchmark::State& state) {
    for (auto _ : state) {
        auto engine = BenchSupport::BootOffscreenPlay(state, "idle");
        if (engine == nullptr) return;
        int frame = 0;
        constexpr int kGiveUp = 6000;
        // The frames just before the window, for comparison: the same scene without the opening.
        std::vector<double> before(40, 0.0);
        while (Platform::SceneObject::Find("TimeoutCanvas") == nullptr && ++frame < kGiveUp) {
            const auto start = std::chrono::steady_clock::now();
            engine->Step();
            before[static_cast<size_t>(frame) % before.size()] =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        if (frame >= kGiveUp) {
            state.SkipWithError("the time-out window never opened");
            return;
        }
        const double rssBefore = ResidentMiB();
        std::vector<double> ms;
        double atlasPeak = 0.0;
        for (int i = 0; i < 40; ++i) {
            const auto start = std::chrono::steady_clock::now();
            engine->Step();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            atlasPeak = std::max(atlasPeak, AtlasMiB());
        }
        double sum = 0.0;
        for (double m : ms) sum += m;
        double beforeSum = 0.0;
        for (double m : before) beforeSum += m;
        state.counters["before_frame_mean_ms"] = beforeSum / static_cast<double>(before.size());
        state.counters["before_frame_max_ms"] = *std::max_element(before.begin(), before.end());
        state.counters["opening_frame_max_ms"] = *std::max_element(ms.begin(), ms.end());
        state.counters["opening_frame_mean_ms"] = sum / static_cast<double>(ms.size());
        state.counters["rss_mib_before"] = rssBefore;
        state.counters["rss_mib_after"] = ResidentMiB();
        state.counters["atlas_mib_peak"] = atlasPeak;
        state.counters["atlas_pages"] = static_cast<double>(Platform::FontLibrary::Stats().pages);
        state.counters["atlas_sizes"] = static_cast<double>(Platform::FontLibrary::Stats().sizes);
    }
}
BENCHMARK(BM_OffscreenTimeoutOpening)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
