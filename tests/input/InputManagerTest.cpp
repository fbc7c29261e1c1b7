/*
 * Injects touch, mouse and acceleration lines into a headless app and checks what the input
 * manager reports frame by frame: touches, pinch, flick and filtered acceleration. Injected lines
 * reach the manager with the next app.Step(), so the tests inject, step and then read. Both
 * fixtures boot an empty scene and step once before the test body. They differ in the source of
 * the touches: one boots with the android platform and sends fingers, the other keeps the default
 * platform, where the mouse acts as finger 0.
 */
#include "content/CupidoraApp.h"
#include "input/InputManager.h"
#include "platform/harness/HeadlessApp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace BaseSystem {
namespace {

using Platform::HeadlessApp;
using Platform::Vector2;

// The phase goes into the JSON unescaped, so it must be a plain word such as "began". The y is
// top-down, as the manager reports it in position().
std::string TouchLine(int finger, const char* phase, float x, float y) {
    return R"({"touch":{"finger":)" + std::to_string(finger) + R"(,"phase":")" + phase + R"(","x":)" +
           std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}}";
}

std::string MouseLine(bool left, bool right, float x, float y, float wheel = 0.0f) {
    return std::string(R"({"mouse":{"left":)") + (left ? "true" : "false") + R"(,"right":)" +
           (right ? "true" : "false") + R"(,"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) +
           R"(,"wheel":)" + std::to_string(wheel) + "}}";
}

class Touches : public ::testing::Test {
protected:
    HeadlessApp app{Cupidora::Content::MakeApp(), {"--scene", "Empty", "--platform", "android"}};
    InputManager* input = nullptr;

    void SetUp() override {
        ASSERT_TRUE(app.booted()) << app.error();
        input = InputManager::instance();
        ASSERT_NE(input, nullptr);
        app.Step();
    }
    void Touch(int finger, const char* phase, float x, float y) {
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(app.Inject(TouchLine(finger, phase, x, y)));
    }
};

// The fingers begin in the order 2, 0, 5, yet the list is sorted by id and leaves finger 5 out.
// GetTouchInfo takes a list index, while GetCurrentTouchInfo and GetTouchInfoRecord take a finger
// id. Finger 1 therefore has a record with an illegal sample, whereas ids 4 and -1 have no record
// and give null.
TEST_F(Touches, FollowsFingersZeroToThreeInIdOrder) {
    Touch(2, "began", 300, 300);
    Touch(0, "began", 100, 100);
    Touch(5, "began", 500, 500);
    app.Step();
    ASSERT_EQ(input->touchCount(), 2);
    EXPECT_EQ(input->GetTouchInfo(0)->id(), 0);
    EXPECT_EQ(input->GetTouchInfo(1)->id(), 2);
    EXPECT_EQ(input->GetTouchInfo(0)->position(), (Vector2{100, 100}));
    EXPECT_EQ(input->GetTouchInfo(2), nullptr);
    EXPECT_EQ(input->GetTouchInfo(-1), nullptr);
    EXPECT_TRUE(input->GetCurrentTouchInfo(1)->IsIllegal());
    EXPECT_EQ(input->GetTouchInfoRecord(4), nullptr);
    EXPECT_EQ(input->GetCurrentTouchInfo(-1), nullptr);
    EXPECT_EQ(input->GetFirstTouchInfoRecord(), input->GetTouchInfoRecord(0));
    // The list points at the records' own newest samples.
    EXPECT_EQ(input->GetTouchInfo(1), input->FindRecentTouchInfo(2, 0));
}

TEST_F(Touches, AFingerAboveThreeAloneIsNoTouchAndNoPinch) {
    Touch(5, "began", 500, 500);
    Touch(6, "began", 100, 100);
    app.Step();
    EXPECT_EQ(input->touchCount(), 0);
    EXPECT_FALSE(input->isPinch());
}

// The fingers start 100 apart and spread to 200, so the ratio is 200 / 100 = 2 and the delta, the
// change of the ratio since the last frame, is 2 - 1 = 1. The pinch length is 100 - 200 = -100,
// negative while the fingers spread.
TEST_F(Touches, PinchStartsAtOneFollowsTheDistanceAndEndsAfterTheLift) {
    Touch(0, "began", 300, 600);
    Touch(1, "began", 400, 600);
    app.Step();
    EXPECT_TRUE(input->isPinch());
    EXPECT_FLOAT_EQ(input->pinchRatio(), 1.0f);
    EXPECT_FLOAT_EQ(input->pinchDelta(), 0.0f);
    EXPECT_FLOAT_EQ(input->pinchStartLength(), 100.0f);
    Touch(0, "moved", 250, 600);
    Touch(1, "moved", 450, 600);
    app.Step();
    EXPECT_FLOAT_EQ(input->pinchRatio(), 2.0f);
    EXPECT_FLOAT_EQ(input->pinchDelta(), 1.0f);
    EXPECT_FLOAT_EQ(input->pinchLength(), -100.0f);
    Touch(1, "ended", 450, 600);
    app.Step();
    // An ended sample still counts as a touch in the lift frame, so the pinch lasts until the
    // frame after it.
    EXPECT_TRUE(input->isPinch());
    EXPECT_EQ(input->touchCount(), 2);
    app.Step();
    EXPECT_FALSE(input->isPinch());
    EXPECT_FLOAT_EQ(input->pinchRatio(), 1.0f);
    EXPECT_FLOAT_EQ(input->pinchDelta(), 0.0f);
}

// The start distance is 0 here, and dividing by it would make the ratio infinite or NaN.
TEST_F(Touches, TwoFingersOnOnePointKeepAFiniteRatio) {
    Touch(0, "began", 300, 600);
    Touch(1, "began", 300, 600);
    app.Step();
    Touch(1, "moved", 400, 600);
    app.Step();
    EXPECT_TRUE(std::isfinite(input->pinchRatio()));
}

TEST_F(Touches, AFlickIsReportedInTheLiftFrameOnly) {
    Touch(0, "began", 100, 600);
    // One began frame, three held frames and the lift make the five updates that a flick needs.
    app.Step(4);
    Touch(0, "ended", 400, 600);
    app.Step();
    EXPECT_TRUE(input->IsFlick());
    EXPECT_EQ(input->GetFlickAngleType(4), 0);
    Vector2 start, end;
    EXPECT_TRUE(input->GetFlickPosition(start, end));
    EXPECT_EQ(start, (Vector2{100, 600}));
    EXPECT_EQ(end, (Vector2{400, 600}));
    app.Step();
    EXPECT_FALSE(input->IsFlick());
    EXPECT_EQ(input->GetFlickAngleType(4), -1);
    // Values other than zero show that the failing call itself writes zeros to both outputs.
    start = end = Vector2{1, 1};
    EXPECT_FALSE(input->GetFlickPosition(start, end));
    EXPECT_EQ(start, (Vector2{0, 0}));
    EXPECT_EQ(end, (Vector2{0, 0}));
}

// Each frame moves the filtered value a sixtieth of the way to the reading. From x = 0 toward 1
// that leaves (59/60)^n of the gap after n frames: 0.0167 is reached after one frame and about
// 0.396 after thirty. The z reading equals its start value of -1 and must not drift.
TEST_F(Touches, TheLowPassFilterBlendsASixtiethAFrame) {
    // The reading before the first frame was the default (0, 0, -1).
    ASSERT_TRUE(app.Inject(R"({"accel":[1.0,0.0,-1.0]})"));
    for (int n = 1; n <= 30; ++n) {
        app.Step();
        EXPECT_NEAR(input->GetLowPassAcceleration().x, 1.0f - std::pow(59.0f / 60.0f, static_cast<float>(n)),
                    1e-4f);
        EXPECT_NEAR(input->GetLowPassAcceleration().z, -1.0f, 1e-6f);
    }
    EXPECT_EQ(InputManager::GetTrueAcceleration(), (Platform::Vector3{1, 0, -1}));
}

class Mouse : public ::testing::Test {
protected:
    HeadlessApp app{Cupidora::Content::MakeApp(), {"--scene", "Empty"}};
    InputManager* input = nullptr;

    void SetUp() override {
        input = InputManager::instance();
        ASSERT_NE(input, nullptr);
        app.Step();
    }
    void Press(bool left, bool right, float x, float y, float wheel = 0.0f) {
        ASSERT_TRUE(app.Inject(MouseLine(left, right, x, y, wheel)));
    }
};

// Both events fall in one frame, so the press is kept as a began sample and the release never
// shows as an ended one; the next frame is already illegal.
TEST_F(Mouse, APressAndReleaseInOneFrameIsABeganSampleAndNoFlick) {
    Press(true, false, 100, 100);
    Press(false, false, 400, 100);
    app.Step();
    EXPECT_EQ(input->touchCount(), 1);
    EXPECT_TRUE(input->GetTouchInfo(0)->IsBegan());
    app.Step();
    EXPECT_EQ(input->touchCount(), 0);
    EXPECT_TRUE(input->GetCurrentTouchInfo(0)->IsIllegal());
    EXPECT_FALSE(input->IsFlick());
}

// A held button counts as a pinch with ratio 1 even without the wheel. The press, three held
// frames and the release give five updates, and y falling from 600 to 300 is an upward move on the
// screen, which is sector 3 of 4.
TEST_F(Mouse, DragsAreFingerZeroAndFlickOnRelease) {
    Press(true, false, 100, 600);
    app.Step();
    EXPECT_TRUE(input->isPinch());
    EXPECT_FLOAT_EQ(input->pinchRatio(), 1.0f);
    EXPECT_FLOAT_EQ(input->pinchDelta(), 0.0f);
    app.Step(3);
    EXPECT_TRUE(input->GetTouchInfo(0)->IsMoved());
    Press(false, false, 100, 300);
    app.Step();
    EXPECT_TRUE(input->GetTouchInfo(0)->IsEnded());
    EXPECT_TRUE(input->IsFlick());
    EXPECT_EQ(input->GetFlickAngleType(4), 3);
    EXPECT_TRUE(input->GetTouchInfoRecord(1)->currentInfo().IsIllegal());
}

// Each frame with a wheel value of 0.1 lowers the ratio by 0.1: 0.9, 0.8, 0.7. The delta covers
// just the last frame, hence -0.1 and not -0.3.
TEST_F(Mouse, TheWheelPinchesWhileAButtonIsHeld) {
    for (int i = 0; i < 3; ++i) {
        Press(false, true, 100, 100, 0.1f);
        app.Step();
    }
    EXPECT_NEAR(input->pinchRatio(), 0.7f, 1e-5f);
    EXPECT_NEAR(input->pinchDelta(), -0.1f, 1e-6f);
    Press(false, false, 100, 100);
    app.Step();
    EXPECT_FALSE(input->isPinch());
    EXPECT_FLOAT_EQ(input->pinchRatio(), 1.0f);
    EXPECT_FLOAT_EQ(input->pinchDelta(), 0.0f);
    // The wheel alone, with no button held, does not pinch.
    Press(false, false, 100, 100, 0.5f);
    app.Step();
    EXPECT_FLOAT_EQ(input->pinchRatio(), 1.0f);
}

}  // namespace
}  // namespace BaseSystem
