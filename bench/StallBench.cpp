// Frame stalls off-screen: a random play of 3,000 drawn frames, each frame timed from the outside
// (the whole Step: update, draw, swap). The frame that applies a scene load and the frame right
// after it (the new scene's first draw, which a scene load pays for) are left out of the stall
// count with the run's first frame; every other frame over twice the median is a stall. The
// worst frames are named with the play's sequence they fell in (and the one before it, for a
// transition) on one log line each.
#include "OffscreenPlay.h"
#include "content/CupidoraApp.h"
#include "game/GameManager.h"
#include "platform/core/CommandLine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sdl/SdlBackend.h"
#include "support/GlCallCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct FrameRecord {
    int frame = 0;
    double ms = 0.0;
    int sequenceBefore = -1;  // -1: no play running
    int sequenceAfter = -1;
    bool sceneLoad = false;   // the frame applied a scene load, or first drew the loaded scene
    int sinceLoad = 0;        // frames since the last scene load (the boot's counts)
    // What the frame asked of the GL that a steady frame does not.
    int64_t textureUploads = 0;  // glTexImage2D and glTexSubImage2D
    int64_t mipmaps = 0;
    int64_t compiles = 0;
    int64_t bufferUploads = 0;
};

int CurrentSequence() {
    const Cupidora::GameManager* game = Cupidora::GameManager::Instance();
    return game != nullptr ? static_cast<int>(game->GetCurrentSequence()) : -1;
}

const char* SequenceText(int sequence) {
    if (sequence < 0) return "none";
    return Cupidora::GameManager::SequenceName(static_cast<Cupidora::GameManager::Sequence>(sequence));
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// Argument 0: 180 x 320, the size the budgets are measured at; 1: the default 720 x 1280.
void BM_OffscreenRandomPlayFrameTimes(benchmark::State& state) {
    const std::string screen = state.range(0) == 0 ? "180x320" : "720x1280";
    constexpr int kFrames = 3000;
    for (auto _ : state) {
        auto engine = BenchSupport::BootOffscreenPlay(state, "random", {"--screen", screen});
        if (engine == nullptr) return;
        std::vector<FrameRecord> frames;
        frames.reserve(kFrames);
        bool loadedLastFrame = false;
        int sinceLoad = 0;
        TestSupport::GlCallCounter gl;
        for (int frame = 1; frame <= kFrames && !engine->finished(); ++frame) {
            FrameRecord record;
            record.frame = frame;
            record.sequenceBefore = CurrentSequence();
            const uint64_t serial = engine->activeSceneSerial();
            gl.Reset();
            const auto start = std::chrono::steady_clock::now();
            engine->Step();
            record.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            record.sequenceAfter = CurrentSequence();
            const bool loaded = engine->activeSceneSerial() != serial;
            record.sceneLoad = loaded || loadedLastFrame;
            loadedLastFrame = loaded;
            record.sinceLoad = sinceLoad++;
            if (loaded) sinceLoad = 0;
            record.textureUploads = gl.calls("glTexImage2D") + gl.calls("glTexSubImage2D");
            record.mipmaps = gl.calls("glGenerateMipmap");
            record.compiles = gl.calls("glCompileShader");
            record.bufferUploads = gl.calls("glBufferData") + gl.calls("glBufferSubData");
            frames.push_back(record);
        }
        std::vector<double> all;
        std::vector<double> counted;
        int loads = 0;
        for (const FrameRecord& r : frames) {
            all.push_back(r.ms);
            if (r.frame != 1 && !r.sceneLoad) counted.push_back(r.ms);
            if (r.sceneLoad && r.sequenceBefore != -1) ++loads;
        }
        const double median = Percentile(counted, 0.5);
        std::vector<const FrameRecord*> stalls;
        for (const FrameRecord& r : frames) {
            if (r.frame != 1 && !r.sceneLoad && r.ms > 2.0 * median) stalls.push_back(&r);
        }
        std::sort(stalls.begin(), stalls.end(), [](const FrameRecord* a, const FrameRecord* b) { return a->ms > b->ms; });
        double loadMax = 0.0;
        for (const FrameRecord& r : frames) {
            if (r.sceneLoad) loadMax = std::max(loadMax, r.ms);
        }
        state.counters["scene_load_frames"] = loads;
        state.counters["frames"] = static_cast<double>(frames.size());
        state.counters["median_ms"] = median;
        state.counters["p99_ms"] = Percentile(counted, 0.99);
        state.counters["max_ms"] = counted.empty() ? 0.0 : *std::max_element(counted.begin(), counted.end());
        state.counters["first_frame_ms"] = frames.empty() ? 0.0 : frames.front().ms;
        state.counters["load_frame_max_ms"] = loadMax;
        state.counters["stalls_over_2x_median"] = static_cast<double>(stalls.size());
        for (size_t i = 0; i < std::min<size_t>(stalls.size(), 8); ++i) {
            const FrameRecord& r = *stalls[i];
            std::fprintf(stderr,
                         "stall %zu: frame %d (%d after a load), %.2f ms (%.1fx median), sequence %s -> %s; "
                         "texture uploads %lld, mipmaps %lld, shader compiles %lld, buffer uploads %lld\n",
                         i + 1, r.frame, r.sinceLoad, r.ms, r.ms / median, SequenceText(r.sequenceBefore),
                         SequenceText(r.sequenceAfter), static_cast<long long>(r.textureUploads),
                         static_cast<long long>(r.mipmaps), static_cast<long long>(r.compiles),
                         static_cast<long long>(r.bufferUploads));
        }
        // The frames left out, for what a scene load still leaves to its first frames.
        for (const FrameRecord& r : frames) {
            if ((r.frame == 1 || r.sceneLoad) && r.ms > 2.0 * median) {
                std::fprintf(stderr, "left out: frame %d, %.2f ms, sequence %s -> %s; texture uploads %lld, "
                             "mipmaps %lld, shader compiles %lld\n", r.frame, r.ms, SequenceText(r.sequenceBefore),
                             SequenceText(r.sequenceAfter), static_cast<long long>(r.textureUploads),
                             static_cast<long long>(r.mipmaps), static_cast<long long>(r.compiles));
            }
        }
        std::fprintf(stderr, "%s: %zu frames, median %.2f ms, p99 %.2f ms, max %.2f ms, %zu stalls over 2x median\n",
                     screen.c_str(), frames.size(), median, Percentile(counted, 0.99),
                     counted.empty() ? 0.0 : *std::max_element(counted.begin(), counted.end()), stalls.size());
    }
}
BENCHMARK(BM_OffscreenRandomPlayFrameTimes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
