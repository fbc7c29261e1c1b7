// Losing the application's focus pauses the game: frames and real time go on, game time, frame
// times, timed waits and sounds stand still, and everything goes on from there when it returns.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "support/Recorder.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Platform {
namespace {

// Moves by its frame time every frame and marks the frame on which its timed waits end.
class Mover : public Component {
public:
    float x = 0.0f;
    std::vector<std::string> marks;

    void Update() override { x += Time::deltaTime(); }
    Routine CoWait(float seconds, bool real) {
        if (real) {
            co_await RealSeconds(seconds);
        } else {
            co_await Seconds(seconds);
        }
        marks.push_back((real ? "real@" : "game@") + std::to_string(Time::frameCount()));
    }
};

// Frames of 1/8 s keep every sum exact.
class Pause : public ::testing::Test {
protected:
    // Before the app, so that it outlives the teardown's notifications.
    std::vector<std::string> journal;
    HeadlessApp app{TestSupport::BareApp(), {"--dt", "0.125"}};
    void SetUp() override { ASSERT_TRUE(app.booted()) << app.error(); }
    void Focus(int32_t frame, bool focus) {
        app.Inject(R"({"frame":)" + std::to_string(frame) + R"(,"focus":)" + (focus ? "true" : "false") +
                   "}");
    }
};

TEST_F(Pause, GameTimeStandsStillFromTheFrameFocusIsLostUntilTheFrameItReturns) {
    Focus(5, false);
    Focus(15, true);
    app.Step(4);
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 0.5);
    app.Step();  // frame 5: the pause acts from its start
    EXPECT_FALSE(Application::isFocused());
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 0.5);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::unscaledDeltaTime(), 0.0f);
    app.Step(9);  // frame 14, still paused
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 0.5);
    EXPECT_DOUBLE_EQ(Time::timeSinceLevelLoad(), 0.5f);
    EXPECT_EQ(Time::frameCount(), 14) << "frames go on";
    EXPECT_DOUBLE_EQ(Time::realtimeAsDouble(), 14 * 0.125) << "real time goes on";
    app.Step();  // frame 15: focus is back and the frame counts again
    EXPECT_TRUE(Application::isFocused());
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 0.625);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.125f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.125f);
}

TEST_F(Pause, TimedWaitsAndFrameTimeMotionResumeWhereTheyWere) {
    Mover& mover = SceneObject::Create("mover").AddComponent<Mover>();
    app.Step();  // frame 1: t = 0.125
    mover.StartRoutine(mover.CoWait(0.5f, false));
    mover.StartRoutine(mover.CoWait(0.5f, true));
    Focus(3, false);
    Focus(13, true);
    app.Step(20);
    // Unpaused, both would end on frame 5. The game-time wait lost the ten paused frames; the
    // real-time one did not.
    EXPECT_EQ(mover.marks, (std::vector<std::string>{"real@5", "game@15"}));
    // Frames 1 to 21 minus the ten paused ones, each moving it by 1/8.
    EXPECT_FLOAT_EQ(mover.x, 11 * 0.125f);
}

TEST_F(Pause, FocusNotificationsStillReachComponents) {
    auto& recorder = SceneObject::Create("r").AddComponent<TestSupport::Recorder>();
    recorder.journal = &journal;
    recorder.label = "r";
    Focus(2, false);
    Focus(4, true);
    app.Step(4);
    std::vector<std::string> focus;
    for (const auto& step : journal) {
        if (step.find("Focus") != std::string::npos) focus.push_back(step);
    }
    EXPECT_EQ(focus, (std::vector<std::string>{"r:Focus:false", "r:Focus:true"}));
    EXPECT_GT(std::count(journal.begin(), journal.end(), "r:Update"), 3) << "components still update";
}

TEST_F(Pause, SoundsHoldStillAndTheDeviceIsPausedMeanwhile) {
    auto* device = dynamic_cast<HeadlessAudioDevice*>(app.engine().audio());
    ASSERT_NE(device, nullptr);
    AudioSource& source = SceneObject::Create("s").AddComponent<AudioSource>();
    source.playOnAwake = false;
    // Half a second of silence at 8 kHz.
    source.clip = AudioClip::Create("half", std::vector<float>(4000, 0.0f), 1, 8000);
    app.Step();
    source.Play();
    Focus(3, false);
    Focus(103, true);
    app.Step(50);
    EXPECT_TRUE(device->paused());
    EXPECT_TRUE(source.isPlaying()) << "paused sounds still count as playing";
    app.Step(52);  // frame 103: focus back
    EXPECT_FALSE(device->paused());
    EXPECT_TRUE(source.isPlaying());
    app.Step(2);
    EXPECT_FALSE(source.isPlaying()) << "the clip ends half a second of game time after it began";
}

TEST_F(Pause, RepeatedFocusLossesPauseOnceAndOneGainEndsThePause) {
    Focus(2, false);
    Focus(3, false);
    Focus(5, true);
    Focus(6, true);
    app.Step(6);
    // Frames 1, 5 and 6 counted.
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 3 * 0.125);
}

}  // namespace
}  // namespace Platform
