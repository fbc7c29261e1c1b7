/*
 * Checks that animation, group alpha, nested scale and clicks work together on UI elements, and
 * how a JSON field is written to the trace. The UI tests start a headless app first, build the
 * same small window with MakeWindow, and then step frames or ask for screen rectangles. The
 * animation test sets the frame time itself, so the clip's position after a number of steps is
 * known exactly.
 */
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Trace.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerClickTrigger.h"
#include "platform/ui/RectTransform.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Platform {
namespace {

using TestSupport::BareApp;

// A canvas (no scaler: one canvas unit a pixel) with a 200 x 100 panel in its middle.
struct Window {
    SceneObject* root = nullptr;
    SceneObject* panel = nullptr;
};

// Needs a running app. On the 400 x 400 screens used below, the panel covers x 100 to 300 and y
// 150 to 250.
Window MakeWindow() {
    Window w;
    w.root = &SceneObject::Create("Window");
    w.root->AddComponent<Canvas>();
    w.root->AddComponent<GraphicRaycaster>();
    w.root->AddComponent<CanvasGroup>();
    w.panel = &SceneObject::Create("Panel", &w.root->transform());
    RectTransform::Of(*w.panel).sizeDelta = {200.0f, 100.0f};
    w.panel->AddComponent<Image>();
    return w;
}

TEST(UiAnimation, AClipScalesAnElementAboutItsPivotAndFadesItsGroup) {
    HeadlessApp app(BareApp(), {"--screen", "400x400", "--dt", "0.25"});
    ASSERT_TRUE(app.booted()) << app.error();
    Window w = MakeWindow();
    auto clip = std::make_shared<AnimationClip>("Open", 1.0f, false);
    // Key paths start at the object that holds the Animator: "Panel" is its child, and the empty
    // path is the object itself, whose CanvasGroup takes the alpha.
    clip->AddScaleKey("Panel", 0.0f, {0.0f, 0.0f, 1.0f});
    clip->AddScaleKey("Panel", 1.0f, {2.0f, 2.0f, 1.0f});
    clip->AddAlphaKey("", 0.0f, 0.0f);
    clip->AddAlphaKey("", 1.0f, 1.0f);
    auto controller = std::make_shared<AnimatorController>();
    const int32_t layer = controller->AddLayer("Base");
    controller->AddState(layer, "Open", clip);
    auto& animator = w.root->AddComponent<Animator>();
    animator.runtimeAnimatorController = controller;

    app.Step(2);  // 0.25 s into the clip on the first frame, 0.5 s on the second
    // Halfway through the clip, 0 to 2 gives a scale of 1 and 0 to 1 gives an alpha of 0.5.
    EXPECT_FLOAT_EQ(w.panel->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(w.root->GetComponent<CanvasGroup>()->alpha, 0.5f);
    // The panel has no group of its own, so this value comes from the window above it.
    EXPECT_FLOAT_EQ(CanvasGroup::InheritedAlpha(*w.panel), 0.5f);
    app.Step(2);
    // At 1 s the scale is 2, so 200 x 100 becomes 400 x 200 while the centre stays at (200, 200).
    const Rect r = RectTransform::Of(*w.panel).ScreenRect();
    EXPECT_FLOAT_EQ(r.width, 400.0f);
    EXPECT_FLOAT_EQ(r.height, 200.0f);
    EXPECT_FLOAT_EQ(r.center().x, 200.0f);
    EXPECT_FLOAT_EQ(r.center().y, 200.0f);
    const AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Open"));
    // Counted in clip lengths: four frames of 0.25 s make one full length of this 1 s clip.
    EXPECT_GE(info.normalizedTime, 1.0f);
}

TEST(UiAnimation, AChildOfAScaledElementScalesWithItsOffset) {
    HeadlessApp app(BareApp(), {"--screen", "400x400"});
    Window w = MakeWindow();
    SceneObject& label = SceneObject::Create("Label", &w.panel->transform());
    RectTransform& rect = RectTransform::Of(label);
    rect.sizeDelta = {20.0f, 10.0f};
    rect.anchoredPosition({50.0f, 0.0f});
    // The parent's scale shrinks the offset as well as the size: 200 + 50 * 0.5 = 225 for the
    // centre, 20 * 0.5 = 10 for the width.
    w.panel->transform().localScale({0.5f, 0.5f, 1.0f});
    const Rect r = rect.ScreenRect();
    EXPECT_FLOAT_EQ(r.width, 10.0f);
    EXPECT_FLOAT_EQ(r.center().x, 225.0f);
    EXPECT_FLOAT_EQ(rect.uiScale().x, 0.5f);
}

TEST(PointerClickTrigger, AClickReachesListenersThatTakeNoArgument) {
    HeadlessApp app(BareApp(), {"--screen", "400x400"});
    Window w = MakeWindow();
    int clicks = 0;
    w.panel->AddComponent<PointerClickTrigger>().AddListener([&clicks] { ++clicks; });
    app.Inject(R"({"mouse":{"left":true,"right":false,"x":200,"y":200,"wheel":0.0}})");
    app.Step();
    // The pointer has moved between press and release but is still on the panel, so this counts as
    // a click.
    app.Inject(R"({"mouse":{"left":false,"right":false,"x":210,"y":205,"wheel":0.0}})");
    app.Step();
    EXPECT_EQ(clicks, 1);
    // Outside the panel: no click.
    app.Inject(R"({"mouse":{"left":true,"right":false,"x":10,"y":10,"wheel":0.0}})");
    app.Step();
    app.Inject(R"({"mouse":{"left":false,"right":false,"x":10,"y":10,"wheel":0.0}})");
    app.Step();
    EXPECT_EQ(clicks, 1);
}

TEST(TraceJson, AJsonFieldIsWrittenAsJsonAndBadTextAsAString) {
    HeadlessApp app(BareApp(), {});
    // The second text is cut short and is no valid JSON; written raw it would spoil the whole
    // trace line, so it is expected in quotes.
    Trace::Emit("cast", {{"hobbies", TraceJson{"[[1,2,3],[4,5,6]]"}}, {"broken", TraceJson{"[1,"}}});
    ASSERT_FALSE(app.trace().empty());
    const std::string& line = app.trace().back();
    EXPECT_NE(line.find(R"("hobbies":[[1,2,3],[4,5,6]])"), std::string::npos) << line;
    EXPECT_NE(line.find(R"("broken":"[1,")"), std::string::npos) << line;
}

}  // namespace
}  // namespace Platform
