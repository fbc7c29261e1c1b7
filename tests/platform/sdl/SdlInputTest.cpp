/*
 * Drives the app with hand-built SDL events: each test pushes them onto SDL's queue, draws a frame
 * so that the app takes them in, and then reads Input, Application, Time or a recorded file. A
 * pushed event shows in those readings only after the next DrawFrame, so the order of push, draw
 * and check matters. The fixture gives each test an app of its own; the script and recording tests
 * build theirs with other options, and the recording test borrows the fixture's static push
 * helpers.
 */
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "support/ExeRunner.h"
#include "support/OffscreenApp.h"
#include "support/ScratchDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Platform {
namespace {

// The sides differ, so swapped axes would give wrong positions. SDL counts y from the top and
// Input from the bottom, so an expected y is kHeight minus SDL's y.
constexpr int32_t kWidth = 100;
constexpr int32_t kHeight = 200;

// Live input through the real SDL event queue: what a device would deliver, pushed by hand.
struct OffscreenInput : ::testing::Test {
    OffscreenApp app{{"--screen", std::to_string(kWidth) + "x" + std::to_string(kHeight)}};

    // A fatal failure in SetUp keeps the test body from running, so the bodies use app without
    // asking again whether it booted.
    void SetUp() override { ASSERT_TRUE(app.booted()) << app.error(); }

    // SDL copies the event into its queue, so a local may be passed. The result is 1 only when the
    // event was queued; a filtered event gives 0 and an error a negative number.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    // SDL gives touch positions as fractions of the window, not pixels. The fingers pushed here
    // share one touch device, so the finger number alone tells them apart.
    static void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 77;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
};

TEST_F(OffscreenInput, TouchesAreRenumberedFromZeroAndPlacedInPixelsFromTheBottomLeft) {
    Finger(SDL_FINGERDOWN, 5001, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f);
    app.DrawFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    const Touch first = Input::GetTouch(0);
    EXPECT_EQ(first.fingerId, 0);
    EXPECT_EQ(first.phase, TouchPhase::Began);
    // 0.25 of 100 is 25 across; 0.25 of 200 is 50 from the top, which is 150 from the bottom.
    EXPECT_FLOAT_EQ(first.position.x, 25.0f);
    EXPECT_FLOAT_EQ(first.position.y, 150.0f);  // a quarter down from the top
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    Finger(SDL_FINGERUP, 5001, 0.25f, 0.25f);
    Finger(SDL_FINGERMOTION, 9, 0.6f, 0.5f);
    // This frame takes in the release, so id 0 is free before the next finger comes down.
    app.DrawFrame();
    Finger(SDL_FINGERDOWN, 123, 0.1f, 0.9f);
    app.DrawFrame();
    // The freed id 0 goes to the next finger down; the moving one kept its 1.
    bool sawNew = false;
    // The order of the touches is left open: one that has just begun must be the new finger, and
    // any other must be finger 9, still at the 0.6 it moved to a frame earlier.
    for (int32_t i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        if (t.phase == TouchPhase::Began) {
            sawNew = true;
            EXPECT_EQ(t.fingerId, 0);
            EXPECT_FLOAT_EQ(t.position.y, 20.0f);
        } else {
            EXPECT_EQ(t.fingerId, 1);
            EXPECT_FLOAT_EQ(t.position.x, 60.0f);
        }
    }
    // Without this the loop would also pass if the new touch never arrived.
    EXPECT_TRUE(sawNew);
}

TEST_F(OffscreenInput, MouseButtonsAndTheWheelArriveButTouchMadeMouseEventsDoNot) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 10;
    motion.motion.y = 40;
    Push(motion);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 10;
    press.button.y = 40;
    Push(press);
    // The press is marked as made by SDL from a touch. It uses the right button, so if it got
    // through, button 1 would read as held.
    SDL_Event fake = press;
    fake.button.which = SDL_TOUCH_MOUSEID;
    fake.button.button = SDL_BUTTON_RIGHT;
    Push(fake);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    wheel.wheel.preciseY = 2.0f;
    Push(wheel);
    app.DrawFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 10.0f);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 160.0f);
    // Two wheel steps read as 0.2, so one step is worth 0.1 on this axis.
    EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 0.2f, 1e-6f);
    app.DrawFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);  // a wheel counts for its own frame
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(OffscreenInput, AMinimizedWindowPausesTheGameUntilFocusReturns) {
    app.DrawFrame();
    SDL_Event minimized{};
    minimized.type = SDL_WINDOWEVENT;
    minimized.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Push(minimized);
    app.DrawFrame();
    // Read after the frame that took in the minimise event, as the clock has to stand still from
    // there on.
    const double pausedAt = Time::timeAsDouble();
    EXPECT_FALSE(Application::isFocused());
    app.DrawFrame();
    app.DrawFrame();
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), pausedAt);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    SDL_Event gained{};
    gained.type = SDL_WINDOWEVENT;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(gained);
    app.DrawFrame();
    EXPECT_TRUE(Application::isFocused());
    EXPECT_GT(Time::timeAsDouble(), pausedAt);
}

TEST_F(OffscreenInput, FocusAndQuitReachTheEngine) {
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    app.DrawFrame();
    EXPECT_FALSE(Application::isFocused());
    // The quit comes while focus is still lost, so an unfocused app must go on taking events.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    app.DrawFrame();
    EXPECT_TRUE(app.engine().finished());
}

TEST(OffscreenScriptedInput, AnInputScriptReplacesLiveInput) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("cupidora-sdl-input-" + std::to_string(::getpid()) + ".jsonl"))
                                 .string();
    {
        // The inner scope closes the stream, which writes the line out before the app is given the
        // path.
        std::ofstream out(path);
        out << R"({"frame":1,"touch":{"finger":0,"phase":"began","x":30,"y":50}})"
            << "\n";
    }
    OffscreenApp app({"--screen", "100x200", "--input", path});
    ASSERT_TRUE(app.booted()) << app.error();
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 3;
    e.tfinger.fingerId = 4;
    e.tfinger.x = 0.9f;
    e.tfinger.y = 0.9f;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    app.DrawFrame();
    // The live finger would be at x 90, y 20. The script's y of 50 counts from the top, hence 150
    // below.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 30.0f);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 150.0f);
    std::filesystem::remove(path);
}

// Live input from the window's event queue is recorded as the script lines that replay it: the
// window's pixels from the top-left, the frame it came in, a move and a press of one frame in one
// line.
TEST(OffscreenRecord, LiveMouseAndTouchInputIsWrittenAsScriptLines) {
    TestSupport::ScratchDir dir;
    const std::string recording = dir.File("live.jsonl");
    {
        OffscreenApp app({"--screen", "100x200", "--record", recording});
        ASSERT_TRUE(app.booted()) << app.error();
        // A frame without input leaves no line, so the recording starts at frame 2.
        app.DrawFrame();
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = 10;
        motion.motion.y = 50;
        OffscreenInput::Push(motion);
        SDL_Event press{};
        press.type = SDL_MOUSEBUTTONDOWN;
        press.button.button = SDL_BUTTON_LEFT;
        press.button.x = 10;
        press.button.y = 50;
        OffscreenInput::Push(press);
        app.DrawFrame();
        OffscreenInput::Finger(SDL_FINGERDOWN, 5, 0.25f, 0.75f);
        app.DrawFrame();
    }
    // The app is gone by now, so the recording is complete. The finger's y stays 0.75 of 200, or
    // 150, with no flip, and the button still held adds no line to frame 3.
    EXPECT_EQ(TestSupport::ReadLines(recording),
              (std::vector<std::string>{
                  R"({"frame":2,"mouse":{"left":true,"x":10.0,"y":50.0}})",
                  R"({"frame":3,"touch":{"finger":0,"phase":"began","x":25.0,"y":150.0}})",
              }));
}

}  // namespace
}  // namespace Platform
