// Every scene of the application, once past its first seconds, runs its frames without a single
// heap allocation of our own code: headless, and drawn through the off-screen driver, where the
// GL driver's own allocations are left out (see OwnAllocationWatch). The scenes run alone and with
// the autoplay bot driving them, since the bot ships with the game: it reads the play every frame.
#include "content/CupidoraApp.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/harness/HeadlessApp.h"
#include "support/AllocationCounter.h"
#include "support/OffscreenApp.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace Cupidora {
namespace {

// Long enough for every scene's opening (fades, the first dressing, the logo's entrance).
constexpr double kSettleSeconds = 3.0;
constexpr int kCountedFrames = 300;
// Drawn through the software rasterizer a frame of the catalogue takes a tenth of a second or more,
// so the drawn runs settle for less and count fewer frames.
constexpr double kOffscreenSettleSeconds = 0.75;
constexpr int kOffscreenCountedFrames = 60;
// Drawn frames cost the software rasterizer per pixel; a small screen keeps the run short and
// draws the same objects.
constexpr const char* kOffscreenScreen = "180x320";

std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    for (const auto& scene : Content::MakeApp().scenes) names.push_back(scene.name);
    return names;
}

// A scene and the bot mode that drives it ("" for none).
struct SceneRun {
    std::string scene;
    std::string autoplay;
};

void PrintTo(const SceneRun& run, std::ostream* os) {
    *os << run.scene << (run.autoplay.empty() ? "" : " with --autoplay " + run.autoplay);
}

std::string RunName(const testing::TestParamInfo<SceneRun>& run) {
    if (run.param.autoplay.empty()) return run.param.scene;
    std::string mode = run.param.autoplay;
    mode[0] = static_cast<char>(mode[0] - 'a' + 'A');
    return run.param.scene + "_Autoplay" + mode;
}

std::vector<std::string> RunArgs(const SceneRun& run, std::vector<std::string> args) {
    args.insert(args.end(), {"--scene", run.scene, "--seed", "1"});
    // Plays enough that the bot never quits inside the counted frames.
    if (!run.autoplay.empty()) args.insert(args.end(), {"--autoplay", run.autoplay, "--plays", "1000"});
    return args;
}

// Every scene alone and with the idle bot, which reads the play each frame and never drags; the
// game scenes also with the matching bot, which plays whole rounds: its drags, checks and reloads
// begin new work where the count's rules leave them out.
std::vector<SceneRun> SceneRuns() {
    std::vector<SceneRun> runs;
    for (const std::string& scene : SceneNames()) {
        runs.push_back({scene, ""});
        runs.push_back({scene, "idle"});
        if (scene == "Game" || scene == "GameDemo") runs.push_back({scene, "match"});
    }
    return runs;
}

constexpr int kReportedFrames = 4;
constexpr int kReportedCallers = 10;

// A frame that allocated, noted without allocating while the watch is on.
struct Finding {
    int64_t frame = 0;
    int64_t made = 0;
    uintptr_t stack[kReportedCallers] = {};
    int depth = 0;
};

struct SteadyCount {
    int framesCounted = 0;
    int routineFrames = 0;  // frames that started a routine
    int lookFrames = 0;     // frames that changed what an object shows, and started no routine
    std::vector<Finding> steady;
    std::vector<Finding> looks;
    // What the scene's steady state is: its plain frames, or, for a scene that changes a look in
    // every frame (the character sample dresses its actor anew each frame), those frames.
    [[nodiscard]] const std::vector<Finding>& findings() const {
        return lookFrames + routineFrames == framesCounted ? looks : steady;
    }
};

void Note(std::vector<Finding>& into, int64_t made, const TestSupport::OwnAllocationWatch& watch) {
    if (made == 0 || into.size() == kReportedFrames) return;
    Finding& f = into.emplace_back();  // room reserved: no allocation while the watch is on
    f.frame = Platform::Time::frameCount();
    f.made = made;
    int depth = 0;
    const uintptr_t* stack = watch.lastStack(depth);
    f.depth = std::min(depth, kReportedCallers);
    std::copy(stack, stack + f.depth, f.stack);
}

// Steps `step` once per frame for the counted frames, for as long as the scene stays loaded (a scene
// that moves on by itself ends its steady state there). A frame that starts a routine begins new
// work and is left out; so is a frame that changes what an object shows (the cycler's next outfit,
// whose pieces may take their first property block), unless the scene does that every frame.
template <class StepFn>
SteadyCount CountSteadyFrames(Platform::Engine& engine, int frames, StepFn step) {
    SteadyCount result;
    result.steady.reserve(kReportedFrames);
    result.looks.reserve(kReportedFrames);
    const uint64_t scene = engine.activeSceneSerial();
    // A run without --trace keeps no trace: the test's captured copy is left out of the count.
    engine.trace().SetCapture(false);
    TestSupport::OwnAllocationWatch watch;
    for (int i = 0; i < frames && !engine.finished(); ++i) {
        const int64_t before = watch.count();
        const uint64_t routines = engine.routines().startedCount();
        const uint64_t looks = engine.appearanceRevision();
        step();
        if (engine.activeSceneSerial() != scene) break;
        ++result.framesCounted;
        const int64_t made = watch.count() - before;
        if (engine.routines().startedCount() != routines) {
            ++result.routineFrames;
        } else if (engine.appearanceRevision() != looks) {
            ++result.lookFrames;
            Note(result.looks, made, watch);
        } else {
            Note(result.steady, made, watch);
        }
    }
    engine.trace().SetCapture(true);
    return result;
}

// The callers as function names and lines, through addr2line when the machine has it, else as
// offsets into the test program.
std::string Where(const Finding& f) {
    Dl_info self{};
    dladdr(reinterpret_cast<void*>(&Where), &self);
    const auto base = reinterpret_cast<uintptr_t>(self.dli_fbase);
    std::string command = "addr2line -f -C -i -p -e /proc/" + std::to_string(getpid()) + "/exe";
    std::string offsets;
    for (int i = 0; i < f.depth; ++i) {
        char offset[32];
        std::snprintf(offset, sizeof offset, " 0x%zx", static_cast<size_t>(f.stack[i] - base - 1));
        offsets += offset;
    }
    if (FILE* pipe = popen((command + offsets + " 2>/dev/null").c_str(), "r")) {
        std::string named;
        char line[1024];
        while (std::fgets(line, sizeof line, pipe) != nullptr) named += std::string("    ") + line;
        if (pclose(pipe) == 0 && !named.empty()) return "\n" + named;
    }
    return offsets;
}

std::string Report(const SteadyCount& count) {
    std::string text;
    for (const Finding& f : count.findings()) {
        text += "frame " + std::to_string(f.frame) + ": " + std::to_string(f.made) +
                " allocation(s), the last from" + Where(f) + "\n";
    }
    return text;
}

class SteadyFrame : public testing::TestWithParam<SceneRun> {};

TEST_P(SteadyFrame, HeadlessAllocatesNothing) {
    Platform::HeadlessApp app(Content::MakeApp(), RunArgs(GetParam(), {}));
    ASSERT_TRUE(app.booted()) << app.error();
    app.StepSeconds(kSettleSeconds);
    const SteadyCount count = CountSteadyFrames(app.engine(), kCountedFrames, [&] { app.Step(); });
    ASSERT_GT(count.framesCounted, 0) << "the scene never settled";
    EXPECT_LT(count.routineFrames, count.framesCounted) << "every frame starts a routine: none is steady";
    EXPECT_TRUE(count.findings().empty()) << Report(count);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, SteadyFrame, testing::ValuesIn(SceneRuns()), RunName);

// Frames 600 to 1,200 of a scene that stays loaded, every one of them counted: the steady state
// includes the work a scene repeats by itself (the cycler's next look and the routine that brings
// it, the waypoint test's next action, its sit-down's new agent), which must reuse what the first
// rounds made. The idle bot reads the play throughout.
constexpr int kStretchStart = 600;
constexpr int kStretchFrames = 600;

class SteadyStretch : public testing::TestWithParam<std::string> {};

TEST_P(SteadyStretch, EveryFrameFrom600To1200AllocatesNothing) {
    Platform::HeadlessApp app(Content::MakeApp(), RunArgs({GetParam(), "idle"}, {}));
    ASSERT_TRUE(app.booted()) << app.error();
    app.Step(kStretchStart - 1);
    Platform::Engine& engine = app.engine();
    const uint64_t scene = engine.activeSceneSerial();
    engine.trace().SetCapture(false);
    std::vector<Finding> findings;
    findings.reserve(kReportedFrames);
    int framesCounted = 0;
    int64_t made = 0;
    {
        TestSupport::OwnAllocationWatch watch;
        for (int i = 0; i < kStretchFrames && !engine.finished(); ++i) {
            const int64_t before = watch.count();
            app.Step();
            if (engine.activeSceneSerial() != scene) break;
            ++framesCounted;
            made += watch.count() - before;
            Note(findings, watch.count() - before, watch);
        }
    }
    engine.trace().SetCapture(true);
    ASSERT_GT(framesCounted, 0) << "the scene changed at once";
    SteadyCount count;
    count.framesCounted = framesCounted;
    count.steady = findings;
    EXPECT_EQ(made, 0) << "over " << framesCounted << " frames\n" << Report(count);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, SteadyStretch, testing::ValuesIn(SceneNames()),
                         [](const testing::TestParamInfo<std::string>& scene) { return scene.param; });

class OffscreenSteadyFrame : public testing::TestWithParam<SceneRun> {};

TEST_P(OffscreenSteadyFrame, DrawnAllocatesNothingInOurCode) {
    Platform::OffscreenApp app(Content::MakeApp(), RunArgs(GetParam(), {"--screen", kOffscreenScreen}));
    ASSERT_TRUE(app.booted()) << app.error();
    // The bot taps the ready window at once, so the play's own opening (the clock's first texts,
    // laid out for the first time) comes later than a scene's alone; it settles as long as headless.
    const double settle = GetParam().autoplay.empty() ? kOffscreenSettleSeconds : kSettleSeconds;
    while (!app.engine().finished() && Platform::Time::timeAsDouble() < settle) app.engine().Step();
    const SteadyCount count =
        CountSteadyFrames(app.engine(), kOffscreenCountedFrames, [&] { app.engine().Step(); });
    ASSERT_GT(count.framesCounted, 0) << "the scene never settled";
    EXPECT_LT(count.routineFrames, count.framesCounted) << "every frame starts a routine: none is steady";
    // Drawn, a look shown for the first time also gives the GL caches their first entry for it, so
    // a scene that changes looks every frame is checked headless only.
    if (count.lookFrames + count.routineFrames == count.framesCounted)
        GTEST_SKIP() << "every frame shows a new look; its frames are checked headless";
    EXPECT_TRUE(count.findings().empty()) << Report(count);
}

// Named Offscreen* as a whole, the suites the sanitizer run treats as drawing through Mesa.
// Every scene alone, and the game played by the matching bot: drawn frames are dear, and what the
// bot adds to a frame does not depend on the scene. (Drawn, the first play lays out each text of
// the clock for the first time as it counts down; the layouts are cached from then on.)
std::vector<SceneRun> OffscreenRuns() {
    std::vector<SceneRun> runs;
    for (const std::string& scene : SceneNames()) runs.push_back({scene, ""});
    runs.push_back({"Game", "match"});
    return runs;
}

INSTANTIATE_TEST_SUITE_P(OffscreenEveryScene, OffscreenSteadyFrame, testing::ValuesIn(OffscreenRuns()), RunName);

}  // namespace
}  // namespace Cupidora
