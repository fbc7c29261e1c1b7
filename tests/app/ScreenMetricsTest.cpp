/*
 * Checks the screen figures that SystemManager and AppEnv publish, and the SafeAreaPadding
 * component that fits a panel to the safe area. The metrics are static and already filled in when
 * the app has booted, so the table test reads them without a Step; after a later resize, a Step
 * comes before they are read again. The safe area tests share a fixture that builds a canvas with
 * one padded panel inside the running app.
 */
#include "app/SafeAreaPadding.h"
#include "app/SystemManager.h"
#include "content/CupidoraApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "services/AppEnv.h"

#include <gtest/gtest.h>

#include <string>

namespace BaseSystem {
namespace {

using Platform::HeadlessApp;
using LetterBox = AppEnv::LetterBoxDirection;

// A screen size and the figures expected for it. adjustScale is the screen size divided by the
// 1184 x 792 base, per axis: 1080 / 1184 = 0.9121622 and 1920 / 792 = 2.4242425.
struct MetricsCase {
    const char* screen;
    float screenAspect;
    LetterBox direction;
    Platform::Vector2 adjustScale;
    float adjustScaleValue;
};

class ScreenMetrics : public ::testing::TestWithParam<MetricsCase> {};

TEST_P(ScreenMetrics, FollowTheScreenSize) {
    const MetricsCase& c = GetParam();
    HeadlessApp app(Cupidora::Content::MakeApp(), {"--scene", "Empty", "--screen", c.screen});
    // Stops here when the boot failed, since the figures below would mean nothing.
    ASSERT_TRUE(app.booted()) << app.error();
    EXPECT_FLOAT_EQ(SystemManager::BaseAspect(), 1.49f);
    EXPECT_EQ(SystemManager::BaseScreenSize(), (Platform::Vector2{1184.0f, 792.0f}));
    EXPECT_EQ(SystemManager::BaseScreenHalfSize(), (Platform::Vector2{592.0f, 396.0f}));
    EXPECT_FLOAT_EQ(SystemManager::ScreenAspect(), c.screenAspect);
    EXPECT_EQ(AppEnv::letterBoxDirection, c.direction);
    EXPECT_FLOAT_EQ(SystemManager::AdjustScale().x, c.adjustScale.x);
    EXPECT_FLOAT_EQ(SystemManager::AdjustScale().y, c.adjustScale.y);
    EXPECT_FLOAT_EQ(SystemManager::AdjustInvScale().x, 1.0f / c.adjustScale.x);
    EXPECT_FLOAT_EQ(SystemManager::AdjustInvScale().y, 1.0f / c.adjustScale.y);
    EXPECT_FLOAT_EQ(SystemManager::AdjustScaleValue(), c.adjustScaleValue);
    EXPECT_FLOAT_EQ(SystemManager::AdjustScaleInvValue(), 1.0f / c.adjustScaleValue);
    EXPECT_FALSE(SystemManager::isLongScreenDevice);
    EXPECT_EQ(SystemManager::longScreenBaseSize, SystemManager::BaseScreenSize());
}

// The direction is LeftRight only when the rounded screen aspect is above 1.49; an equal one
// counts as TopBottom. adjustScaleValue follows the direction, x for LeftRight and y for
// TopBottom, not the larger scale: in the 1190x796 case x is 1.005068 and y is 1.005051, yet y is
// expected.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenMetrics,
    ::testing::Values(
        MetricsCase{"1080x1920", 0.56f, LetterBox::TopBottom, {0.9121622f, 2.4242425f}, 2.4242425f},
        MetricsCase{"1920x1080", 1.78f, LetterBox::LeftRight, {1.6216216f, 1.3636364f}, 1.6216216f},
        MetricsCase{"1184x792", 1.49f, LetterBox::TopBottom, {1.0f, 1.0f}, 1.0f},
        // 1190 / 796 = 1.4949..., which rounds to the base aspect: not wider.
        MetricsCase{
            "1190x796", 1.49f, LetterBox::TopBottom, {1190.0f / 1184.0f, 796.0f / 792.0f}, 796.0f / 792.0f}));

// 1125 / 1000 is exactly 1.125, halfway between 1.12 and 1.13, and goes to the even last digit.
// Rounding halves up would give 1.13.
TEST(ScreenMetricsRounding, ExactHalvesGoToTheEvenNeighbour) {
    EXPECT_FLOAT_EQ(SystemManager::RoundAspect(1125.0f, 1000.0f), 1.12f);
    EXPECT_FLOAT_EQ(SystemManager::RoundAspect(1184.0f, 792.0f), 1.49f);
    EXPECT_FLOAT_EQ(SystemManager::RoundAspect(1920.0f, 1080.0f), 1.78f);
}

TEST(ScreenMetricsCreation, KeepsTheStartScreenAndFollowsLaterResizes) {
    HeadlessApp app(Cupidora::Content::MakeApp(),
                    {"--scene", "Empty", "--screen", "1080x2340", "--safe-area", "0,102,1080,2136"});
    // Resized before the first frame, so the native size and raw rects below can only come from
    // the boot, while the current size follows the resize.
    Platform::Screen::SetSize(2340, 1080);
    app.Step();
    EXPECT_EQ(SystemManager::NativeScreenSize(), (Platform::Vector2{1080.0f, 2340.0f}));
    EXPECT_EQ(SystemManager::rawScreenAreaRect, (Platform::Rect{0, 0, 1080, 2340}));
    EXPECT_EQ(SystemManager::rawSafeAreaRect, (Platform::Rect{0, 102, 1080, 2136}));
    EXPECT_EQ(SystemManager::ScreenSize(), (Platform::Vector2{2340.0f, 1080.0f}));
    EXPECT_EQ(AppEnv::letterBoxDirection, LetterBox::LeftRight);
}

TEST(AspectCheck, ReportsScreensOutsideTheAllowedRange) {
    using Result = SystemManager::OverPermissionAspectResult;
    HeadlessApp app(Cupidora::Content::MakeApp(), {"--scene", "Empty"});
    const struct {
        int32_t w, h;
        Result expected;
    } cases[] = {{1920, 1080, Result::None},
                 {2160, 1080, Result::HdivV},
                 {1080, 1920, Result::VdivH},
                 {1280, 1024, Result::VdivH},
                 {1024, 768, Result::None}};
    // No Step runs between the resize and the check, so the check has to work from the current
    // size. The cases place the limits: 1.25 is too narrow and 1.33 allowed, 1.78 allowed and 2.0
    // too wide.
    for (const auto& c : cases) {
        Platform::Screen::SetSize(c.w, c.h);
        EXPECT_EQ(SystemManager::CheckOverPermissionAspectRatio(), c.expected) << c.w << "x" << c.h;
    }
}

class SafeArea : public ::testing::Test {
protected:
    // Declared first so that the app is running before SetUp creates scene objects in it. The two
    // pointers below refer to components of the panel and do not own them.
    HeadlessApp app{Cupidora::Content::MakeApp(),
                    {"--scene", "Empty", "--screen", "1080x2340", "--safe-area", "0,102,1080,2136"}};
    Platform::RectTransform* rect = nullptr;
    SafeAreaPadding* padding = nullptr;

    void SetUp() override {
        Platform::SceneObject& canvas = Platform::SceneObject::Create("Canvas");
        canvas.AddComponent<Platform::Canvas>();
        Platform::SceneObject& panel = Platform::SceneObject::Create("Panel", &canvas.transform());
        rect = &panel.AddComponent<Platform::RectTransform>();
        // A size and position other than zero, so that the test can tell that applying the safe
        // area clears both.
        rect->sizeDelta = {50, 50};
        rect->anchoredPosition({5, 5});
        padding = &panel.AddComponent<SafeAreaPadding>();
    }
};

TEST_F(SafeArea, AppliesBeforeTheFirstFrameAndCoversTheSafeArea) {
    app.Step();
    EXPECT_NEAR(rect->anchorMin.x, 0.0f, 1e-6f);
    // The anchors are fractions of the screen: 102 / 2340 = 0.0435897 at the bottom and (102 +
    // 2136) / 2340 = 0.9564103 at the top.
    EXPECT_NEAR(rect->anchorMin.y, 0.0435897f, 1e-6f);
    EXPECT_NEAR(rect->anchorMax.x, 1.0f, 1e-6f);
    EXPECT_NEAR(rect->anchorMax.y, 0.9564103f, 1e-6f);
    EXPECT_EQ(rect->sizeDelta, (Platform::Vector2{0, 0}));
    EXPECT_EQ(rect->anchoredPosition(), (Platform::Vector2{0, 0}));
    EXPECT_EQ(rect->ScreenRect(), (Platform::Rect{0, 102, 1080, 2136}));
    padding->ApplyCanvas();
    EXPECT_EQ(rect->ScreenRect(), (Platform::Rect{0, 0, 1080, 2340}));
}

TEST_F(SafeArea, ReappliesOnlyWhenAKnownOrientationChanges) {
    app.Step();
    // The safe area moves but the orientation stays undetermined: nothing is picked up.
    Platform::Screen::SetSafeArea({0, 0, 1080, 2000});
    app.Step(2);
    EXPECT_NEAR(rect->anchorMax.y, 0.9564103f, 1e-6f);
    // The change to Portrait triggers the reapply, which picks up the safe area set earlier.
    Platform::Screen::SetOrientation(Platform::DeviceOrientation::Portrait);
    app.Step();
    EXPECT_NEAR(rect->anchorMax.y, 2000.0f / 2340.0f, 1e-6f);
    Platform::Screen::SetSafeArea({0, 0, 1080, 1000});
    app.Step();
    EXPECT_NEAR(rect->anchorMax.y, 2000.0f / 2340.0f, 1e-6f);
    // FaceUp counts as a known orientation too, so the height of 1000 is taken over only now.
    Platform::Screen::SetOrientation(Platform::DeviceOrientation::FaceUp);
    app.Step();
    EXPECT_NEAR(rect->anchorMax.y, 1000.0f / 2340.0f, 1e-6f);
    EXPECT_EQ(padding->m_deviceOrientation, Platform::DeviceOrientation::FaceUp);
}

}  // namespace
}  // namespace BaseSystem
