/*
 * Drives a Toggle with scripted mouse input and checks its value, its check mark and what its
 * listener is told. SetUp builds a canvas with a 100 x 100 toggle in the middle of the screen and
 * a smaller mark on top of it. Click sends a press and a release, and the listener appends each
 * value it gets to heard, which the tests compare at the end.
 */
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <vector>

namespace Platform {
namespace {

using TestSupport::BareApp;

class ToggleClicks : public ::testing::Test {
protected:
    HeadlessApp app{BareApp(), {"--screen", "720x1280"}};
    Toggle* toggle = nullptr;
    Image* mark = nullptr;
    std::vector<bool> heard;

    void SetUp() override {
        SceneObject& canvasObject = SceneObject::Create("Canvas");
        canvasObject.AddComponent<Canvas>();
        canvasObject.AddComponent<GraphicRaycaster>();
        SceneObject& object = SceneObject::Create("Toggle", &canvasObject.transform());
        object.AddComponent<RectTransform>().sizeDelta = {100, 100};
        object.AddComponent<Image>();
        SceneObject& markObject = SceneObject::Create("Checkmark", &object.transform());
        markObject.AddComponent<RectTransform>().sizeDelta = {50, 50};
        mark = &markObject.AddComponent<Image>();
        // The two clicks on the toggle also fall inside the mark, so a mark that took pointer
        // events would lie between them and the background.
        mark->raycastTarget = false;
        toggle = &object.AddComponent<Toggle>();
        toggle->graphic = mark;
        toggle->onValueChanged.AddListener([this](bool on) { heard.push_back(on); });
    }
    // Takes pixels counted from the top left. A frame runs after each report, so press and release
    // arrive in separate frames.
    void Click(int x, int y) {
        const std::string at =
            R"(,"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + R"(,"wheel":0}})";
        ASSERT_TRUE(app.Inject(R"({"mouse":{"left":true,"right":false)" + at));
        app.Step();
        ASSERT_TRUE(app.Inject(R"({"mouse":{"left":false,"right":false)" + at));
        app.Step();
    }
};

TEST_F(ToggleClicks, AClickFlipsItAndTellsTheListenersTheNewValue) {
    EXPECT_TRUE(toggle->isOn());
    Click(360, 640);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(mark->enabled());
    Click(380, 660);  // the check mark takes no pointer events; the background does
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(mark->enabled());
    Click(100, 100);  // beside it
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(ToggleClicks, SettingTheValueCallsTheListenersOnlyOnAChange) {
    // The toggle is already on, so this adds nothing to heard; the next call adds false, and
    // SetIsOnWithoutNotify brings the mark back without an entry.
    toggle->isOn(true);
    toggle->isOn(false);
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(mark->enabled());
    toggle->interactable = false;
    Click(360, 640);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(heard, std::vector<bool>{false});
}

}  // namespace
}  // namespace Platform
