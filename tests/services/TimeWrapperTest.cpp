/*
 * Checks that TimeWrapper passes reads and writes through to the engine clock. The fixture fixes
 * the frame length at 0.05 seconds, so the expected times follow from the number of steps and not
 * from the speed of the machine.
 */
#include "services/TimeWrapper.h"

#include "platform/core/Time.h"
#include "platform/harness/HeadlessApp.h"

#include <gtest/gtest.h>

namespace BaseSystem {
namespace {

class TimeWrapperTest : public ::testing::Test {
protected:
    // The second scene exists so that a test can load it and restart the time since level load.
    static Platform::AppDefinition App() {
        Platform::AppDefinition app;
        app.firstScene = "S";
        app.scenes.push_back({"S", [] {}});
        app.scenes.push_back({"T", [] {}});
        return app;
    }
    Platform::HeadlessApp app{App(), {"--dt", "0.05"}};
};

TEST_F(TimeWrapperTest, ReadsTheEngineClock) {
    app.Step(10);
    app.LoadScene("T");
    app.Step(4);
    using Platform::Time;
    EXPECT_EQ(TimeWrapper::frameCount(), Time::frameCount());
    // Ten steps before the load and four after it make at least 14; loading may add frames of its
    // own.
    EXPECT_GE(TimeWrapper::frameCount(), 14);
    EXPECT_EQ(TimeWrapper::renderedFrameCount(), Time::renderedFrameCount());
    EXPECT_FLOAT_EQ(TimeWrapper::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(TimeWrapper::time(), Time::time());
    // Only the four steps after the load count: 4 * 0.05 = 0.2.
    EXPECT_NEAR(TimeWrapper::timeSinceLevelLoad(), 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(TimeWrapper::realtimeSinceStartup(), Time::realtimeSinceStartup());
    EXPECT_FLOAT_EQ(TimeWrapper::fixedTime(), Time::fixedTime());
    EXPECT_FLOAT_EQ(TimeWrapper::smoothDeltaTime(), Time::smoothDeltaTime());
    EXPECT_FLOAT_EQ(TimeWrapper::maximumDeltaTime(), Time::maximumDeltaTime());
}

TEST_F(TimeWrapperTest, WritesReachTheEngineClock) {
    TimeWrapper::timeScale(0.5f);
    EXPECT_FLOAT_EQ(TimeWrapper::timeScale(), 0.5f);
    const float before = TimeWrapper::time();
    const float realBefore = TimeWrapper::realtimeSinceStartup();
    app.Step(4);
    // The scale halves the step of 0.05 to 0.025. Over four frames game time moves by 0.1, while
    // real time still moves by 0.2.
    EXPECT_FLOAT_EQ(TimeWrapper::deltaTime(), 0.025f);
    EXPECT_NEAR(TimeWrapper::time() - before, 0.1f, 1e-5f);
    EXPECT_NEAR(TimeWrapper::realtimeSinceStartup() - realBefore, 0.2f, 1e-5f);

    TimeWrapper::timeScale(1.0f);
    // The capture rate replaces the step given by --dt with 1 / 10 = 0.1 seconds, and 0 switches
    // back to 0.05. The scale is set back to 1 first, as it would halve these values too.
    TimeWrapper::captureFramerate(10);
    EXPECT_EQ(TimeWrapper::captureFramerate(), 10);
    app.Step();
    EXPECT_FLOAT_EQ(TimeWrapper::deltaTime(), 0.1f);
    TimeWrapper::captureFramerate(0);
    app.Step();
    EXPECT_FLOAT_EQ(TimeWrapper::deltaTime(), 0.05f);

    TimeWrapper::fixedDeltaTime(0.04f);
    EXPECT_FLOAT_EQ(TimeWrapper::fixedDeltaTime(), 0.04f);
    EXPECT_FLOAT_EQ(Platform::Time::fixedDeltaTime(), 0.04f);
}

}  // namespace
}  // namespace BaseSystem
