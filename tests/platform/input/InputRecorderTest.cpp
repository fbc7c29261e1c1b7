/*
 * Checks that input recorded while an app runs can be played back to give the same input state
 * frame by frame. Snapshot turns that state into text, InputProbe adds one such line per Update,
 * and the fixture's Run returns the lines of a whole run, so a live run and its replay compare as
 * lists of strings. One test skips the frame loop and passes calls through an InputRecorder and a
 * ScriptedInput by hand, starting both halves from the same reset state. The rest cover quits,
 * frame limits and targets that cannot be written.
 */
#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/ScriptedInput.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Platform {
namespace {

using TestSupport::ScratchDir;

// Writes down, every frame, the whole input state as the game sees it: the floats to the last
// bit, the focus and the frame.
std::string Snapshot() {
    std::string line =
        "frame " + std::to_string(Time::frameCount()) + (Application::isFocused() ? " focused" : " paused");
    // A float widened to double takes at most 16 characters with %a, such as -0x1.fffffep+127, so
    // six of them and their labels, about 120 characters, fit.
    char buffer[160];
    for (int32_t i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        std::snprintf(buffer, sizeof buffer, " touch %d %d %a %a %a %a", t.fingerId,
                      static_cast<int>(t.phase), static_cast<double>(t.position.x),
                      static_cast<double>(t.position.y), static_cast<double>(t.deltaPosition.x),
                      static_cast<double>(t.deltaPosition.y));
        line += buffer;
    }
    // Held, down and up are written separately, because a button pressed and let go within one
    // frame can be down and up at once.
    for (int32_t b = 0; b < 2; ++b) {
        line += Input::GetMouseButton(b) ? " held" : " -";
        line += Input::GetMouseButtonDown(b) ? "/down" : "";
        line += Input::GetMouseButtonUp(b) ? "/up" : "";
    }
    const Vector3 mouse = Input::mousePosition();
    const Vector3 g = Input::acceleration();
    std::snprintf(buffer, sizeof buffer, " mouse %a %a wheel %a accel %a %a %a", static_cast<double>(mouse.x),
                  static_cast<double>(mouse.y), static_cast<double>(Input::GetAxis("Mouse ScrollWheel")),
                  static_cast<double>(g.x), static_cast<double>(g.y), static_cast<double>(g.z));
    return line + buffer;
}

class InputProbe : public Component {
public:
    // Must be set before the first Update, which uses it unchecked; ProbeApp does so as it adds
    // the component.
    std::vector<std::string>* journal = nullptr;
    void Update() override { journal->push_back(Snapshot()); }
};

AppDefinition ProbeApp(std::vector<std::string>* journal) {
    AppDefinition app;
    app.firstScene = "Probe";
    app.scenes.push_back(
        {"Probe", [journal] { SceneObject::Create("probe").AddComponent<InputProbe>().journal = journal; }});
    return app;
}

// A file that does not open gives an empty list, just as an empty file does.
std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class InputRecording : public ::testing::Test {
protected:
    ScratchDir dir;

    // Runs the probe app with these options for at most `frames` frames, with `inject` feeding
    // input lines before each frame; the probe's journal.
    template <typename Inject>
    std::vector<std::string> Run(const std::vector<std::string>& options, int frames, Inject inject) {
        // Declared before the app so that it is destroyed after it: the probe writes through a
        // pointer to it.
        std::vector<std::string> journal;
        // Every run gets the same screen size and seed, so a replay differs from its live run only
        // in the options passed in.
        std::vector<std::string> args = {"--screen", "720x1280", "--seed", "7"};
        args.insert(args.end(), options.begin(), options.end());
        HeadlessApp app(ProbeApp(&journal), args);
        EXPECT_TRUE(app.booted()) << app.error();
        // Frames count from 1, so f is the number of the frame that the Step below plays. A run
        // that finishes early leaves a shorter journal.
        for (int f = 1; f <= frames && !app.engine().finished(); ++f) {
            inject(app, f);
            app.Step();
        }
        trace = app.trace();
        return journal;
    }
    // Copied from the app before it goes; each Run overwrites it.
    std::vector<std::string> trace;
};

// Input whose floats do not survive a naive trip through the script's top-left origin, and
// mouse calls whose order within a frame matters: the replay sees the very same state.
TEST_F(InputRecording, AReplayOfTheRecordingSeesTheSameInputStateEveryFrame) {
    const std::string recording = dir.File("rec.jsonl");
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> across(0.0, 720.0);
    std::uniform_real_distribution<double> down(0.0, 1280.0);
    // Leaves the JSON object open, so the caller's text must close it: one brace for the line, and
    // one more if a touch or mouse object is still open.
    auto at = [&](const char* kind, int f) {
        return std::string(R"({"frame":)") + std::to_string(f) + "," + kind;
    };
    auto point = [&]() {
        char b[96];
        // Seventeen significant digits bring any double back unchanged when it is parsed.
        std::snprintf(b, sizeof b, R"("x":%.17g,"y":%.17g)", across(rng), down(rng));
        return std::string(b);
    };
    const std::vector<std::string> live = Run({"--record", recording}, 80, [&](HeadlessApp& app, int f) {
        // ASSERT_TRUE returns from this lambda only: the run goes on, with the test marked as
        // failed.
        auto inject = [&](const std::string& line) { ASSERT_TRUE(app.Inject(line)) << line; };
        // Finger 0 repeats every ten frames: down on 1, moved on 2 to 7, up on 8, absent on 9 and
        // 10.
        if (f % 10 == 1) inject(at(R"("touch":{"finger":0,"phase":"began",)", f) + point() + "}}");
        if (f % 10 > 1 && f % 10 < 8)
            inject(at(R"("touch":{"finger":0,"phase":"moved",)", f) + point() + "}}");
        if (f % 10 == 8) inject(at(R"("touch":{"finger":0,"phase":"ended",)", f) + point() + "}}");
        if (f % 20 == 5)
            inject(at(R"("touch":{"finger":3,"phase":"moved",)", f) + point() + "}}");  // no press
        if (f % 20 == 6) inject(at(R"("touch":{"finger":3,"phase":"canceled",)", f) + point() + "}}");
        if (f % 3 == 0) inject(at(R"("mouse":{)", f) + point() + "}}");
        if (f % 7 == 0) {
            // Pressed and let go in one frame, moved in between, the wheel turned twice.
            inject(at(R"("mouse":{"left":true,)", f) + point() + R"(,"wheel":0.1}})");
            // No script line but that of frame 60 lets the right button go, so frames 14, 21 and
            // so on press it again without a release between.
            inject(at(R"("mouse":{"right":true,"wheel":-0.3}})", f));
            inject(at(R"("mouse":{"left":false,)", f) + point() + "}}");
        }
        if (f % 9 == 0) inject(at(R"("accel":[0.1,-0.7,-0.30000001])", f) + "}");
        if (f == 30) inject(at(R"("focus":false})", f));
        if (f == 33) inject(at(R"("focus":true})", f));
        if (f == 60) inject(at(R"("mouse":{"right":false}})", f));
    });
    // Focus is away from frame 30 to 32, yet the probe must have updated on all 80 frames.
    ASSERT_EQ(live.size(), 80u);
    const std::vector<std::string> recorded = ReadLines(recording);
    ASSERT_FALSE(recorded.empty());

    const std::string again = dir.File("again.jsonl");
    const std::vector<std::string> replayed =
        Run({"--input", recording, "--record", again}, 80, [](HeadlessApp&, int) {});
    // Must match before the loop below indexes both lists.
    ASSERT_EQ(replayed.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i) ASSERT_EQ(replayed[i], live[i]) << "frame " << i + 1;
    EXPECT_EQ(ReadLines(again), recorded) << "a replay records what it replays";
}

// A quit is input: it is recorded at the frame it ends, and the replay ends there too. An end the
// options set is not written: the same options bring it again.
TEST_F(InputRecording, AQuitIsRecordedAndTheEndOfFramesIsNot) {
    const std::string quitting = dir.File("quit.jsonl");
    Run({"--record", quitting}, 50, [](HeadlessApp& app, int f) {
        if (f == 12) {
            ASSERT_TRUE(app.Inject(R"({"quit":true})"));
        }
    });
    const std::vector<std::string> liveTrace = trace;
    EXPECT_EQ(ReadLines(quitting), (std::vector<std::string>{R"({"frame":12,"quit":true})"}));
    // The limit stays at 50, so only the quit read from the file can end this run at frame 12.
    Run({"--input", quitting}, 50, [](HeadlessApp&, int) {});
    EXPECT_EQ(trace, liveTrace);
    ASSERT_FALSE(trace.empty());
    EXPECT_NE(trace.back().find(R"("frames":12)"), std::string::npos) << trace.back();

    const std::string counted = dir.File("frames.jsonl");
    Run({"--record", counted, "--frames", "5"}, 50, [](HeadlessApp&, int) {});
    EXPECT_TRUE(ReadLines(counted).empty());
}

// What a device or an input source reports goes straight into the input state, with any float
// at all; a script read back from the recording puts the very same state together.
TEST_F(InputRecording, DirectReportsOfAnyFloatReplayExactly) {
    std::vector<std::string> journal;
    // A phone: on a desktop a script's first finger also drives the mouse, which a live touch
    // screen there does not.
    HeadlessApp app(ProbeApp(&journal), {"--screen", "720x1280", "--platform", "android"});
    ASSERT_TRUE(app.booted()) << app.error();
    app.Step();
    std::mt19937 rng(7);
    // Reaches 10 past each edge of the 720x1280 screen, so negative and off-screen positions can
    // occur too.
    std::uniform_real_distribution<float> across(-10.0f, 730.0f);
    std::uniform_real_distribution<float> down(-10.0f, 1290.0f);
    auto any = [&]() { return Vector2{across(rng), down(rng)}; };
    const std::string recording = dir.File("direct.jsonl");
    // Each case: the calls of one frame, made on a fresh state.
    struct Case {
        const char* name;
        std::function<void()> calls;
    };
    const std::vector<Case> cases = {
        {"a finger down, moved twice, up",
         [&] {
             Input::FingerDown(0, any());
             Input::FingerMoved(0, any());
             Input::FingerMoved(0, any());
             Input::FingerUp(0, any());
         }},
        {"a move without a press, a cancel",
         [&] {
             Input::FingerMoved(4, any());
             Input::FingerUp(4, any(), true);
             Input::FingerDown(1, {0.1f, 1e-3f});
         }},
        {"the mouse moved, pressed, moved, released",
         [&] {
             Input::MouseMoved(any());
             Input::MouseButton(0, true);
             Input::MouseMoved(any());
             Input::MouseButton(0, false);
             Input::MouseButton(1, true);
         }},
        {"the wheel twice and buttons between",
         [&] {
             Input::MouseWheel(0.1f);
             Input::MouseButton(0, true);
             Input::MouseWheel(-0.7f);
             Input::MouseButton(1, true);
             Input::MouseButton(1, false);
         }},
        {"the accelerometer",
         [&] {
             Input::Acceleration({0.1f, -0.3f, -0.95f});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input::Reset();
        Input::SetTouchSupported(true);
        Input::BeginFrame();
        std::string live;
        {
            InputRecorder recorder;
            std::string reason;
            ASSERT_TRUE(recorder.Open(recording, reason)) << reason;
            c.calls();
            // Must be read before the Reset below wipes the live state.
            live = Snapshot();
        }
        // The same three calls as before the recording, so that both snapshots grow from one
        // starting state.
        Input::Reset();
        Input::SetTouchSupported(true);
        Input::BeginFrame();
        std::string error;
        std::optional<ScriptedInput> script = ScriptedInput::Load(recording, error);
        ASSERT_TRUE(script) << error;
        EXPECT_FALSE(script->empty());
        // No Step has run since the recording, so the script is asked for the frame the calls were
        // made in.
        script->Apply(app.engine(), Time::frameCount());
        EXPECT_EQ(Snapshot(), live);
    }
}

TEST_F(InputRecording, AFullDiskStopsTheRecordingWithOneErrorAndThePlayGoesOn) {
    std::vector<std::string> journal;
    // On Linux /dev/full opens normally and fails each write with a full-disk error, so the boot
    // succeeds and the failure comes during play.
    HeadlessApp app(ProbeApp(&journal), {"--record", "/dev/full"});
    ASSERT_TRUE(app.booted()) << app.error();
    for (int f = 0; f < 30; ++f) {
        ASSERT_TRUE(app.Inject(R"({"mouse":{"x":10,"y":20,"left":true}})"));
        app.Step();
    }
    EXPECT_FALSE(app.engine().finished());
    EXPECT_EQ(journal.size(), 30u);
    int errors = 0;
    // Counts errors of every kind, so an unrelated one would fail the test as well.
    for (const auto& line : app.log()) errors += line.level == LogLevel::Error ? 1 : 0;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(app.LogContains("No space left on device", LogLevel::Error));
}

TEST_F(InputRecording, ARecordingThatCannotBeWrittenStopsTheBoot) {
    std::vector<std::string> journal;
    // The missing folders make the open itself fail, unlike /dev/full above, which fails only on
    // writing.
    HeadlessApp app(ProbeApp(&journal), {"--record", dir.File("no/such/folder/rec.jsonl")});
    EXPECT_FALSE(app.booted());
}

}  // namespace
}  // namespace Platform
