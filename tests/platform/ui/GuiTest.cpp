/*
 * Drives the immediate-mode GUI through a headless app: a test adds a component that draws in
 * OnGUI, injects mouse or touch input as JSON lines, steps frames and checks what came out. Lines
 * injected before a Step are input for that step, so the order of Inject and Step calls decides in
 * which frame a press or release arrives. The components leave click frames, click counts or
 * allocation counts in public fields for the test to read. Other checks look at the GUI's own
 * record of the last frame, its draw data and the log.
 */
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/input/Input.h"
#include "platform/render/Texture.h"
#include "platform/ui/Gui.h"
#include "support/AllocationCounter.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <limits>
#include <string>
#include <vector>

namespace Platform {
namespace {

using TestSupport::BareApp;

// A button at a fixed rectangle that notes the frames in which it was clicked.
class ButtonPanel : public Component {
public:
    Rect rect{100, 100, 200, 100};
    GuiStyle style{60, Color::white(), TextAnchor::MiddleCenter, false};
    bool withLabel = false;
    std::shared_ptr<Texture> texture;
    std::vector<int32_t> clickFrames;

    // Makes OnGUI return before its first Gui call, so the panel contributes no items to that
    // frame.
    bool hidden = false;

    // The call order button, label, texture is also the order of the recorded items, which
    // LastFrameItemsReportRectTextAndFontSize reads by index.
    void OnGUI() override {
        if (hidden) return;
        if (Gui::Button(rect, "Play", style)) clickFrames.push_back(Time::frameCount());
        if (withLabel) Gui::Label(Rect(0, 300, 400, 50), "Score: 10\nあいう");
        if (texture) Gui::DrawTexture(Rect(10, 20, 30, 40), texture);
    }
};

// A label that shows only while the mouse is held, drawn before the button; and the heap
// allocations each OnGUI made.
class ShiftingPanel : public Component {
public:
    int32_t clicks = 0;
    std::vector<int64_t> allocations;

    void OnGUI() override {
        const int64_t before = TestSupport::AllocationCount();
        // This label shifts the button's place in the call order: the button is the first item
        // while the mouse is up and the second while it is held. A button recognised by its call
        // index alone would lose its press here.
        if (Input::GetMouseButton(0)) Gui::Label(Rect(0, 0, 100, 20), "held");
        if (Gui::Button(Rect(100, 100, 200, 100), "Go")) ++clicks;
        Gui::Label(Rect(0, 300, 300, 100), "A steady label that wraps over a few lines", GuiStyle{24});
        // The difference is computed before push_back runs, and the next OnGUI takes a new
        // starting count, so growth of this vector is not charged to the GUI.
        allocations.push_back(TestSupport::AllocationCount() - before);
    }
};

// Builds one input line with y counted down from the top of the screen. It carries the state of
// the left button, not a change: a press is a true line after a false one, and a move while
// holding is another true line.
std::string MouseLine(bool left, float x, float y) {
    return R"({"mouse":{"left":)" + std::string(left ? "true" : "false") + R"(,"x":)" + std::to_string(x) +
           R"(,"y":)" + std::to_string(y) + "}}";
}

// Unlike the mouse line this names a phase, so a tap needs both a "began" and an "ended" line. The
// finger is fixed at 0, which makes successive lines belong to the same touch.
std::string TouchLine(const char* phase, float x, float y) {
    return R"({"touch":{"finger":0,"phase":")" + std::string(phase) + R"(","x":)" + std::to_string(x) +
           R"(,"y":)" + std::to_string(y) + "}}";
}

TEST(Gui, ButtonClicksOnlyWhenPressedAndReleasedOverIt) {
    struct Case {
        const char* name;
        Vector2 press;
        Vector2 release;
        bool clicks;
    };
    // The button covers x 100..300 and y 100..200 from the top of the screen; a bottom-left
    // reading of y would put it elsewhere.
    const Case cases[] = {
        {"inside", {150, 150}, {250, 180}, true},
        {"released outside", {150, 150}, {150, 400}, false},
        {"pressed outside", {150, 400}, {150, 150}, false},
        {"mirrored y", {150, 1280 - 150}, {150, 1280 - 150}, false},
    };
    for (const Case& c : cases) {
        HeadlessApp app(BareApp());
        ASSERT_TRUE(app.booted());
        ButtonPanel& panel = SceneObject::Create("Panel").AddComponent<ButtonPanel>();
        app.Step(3);
        // The pointer first arrives with the button up, so the press that follows happens at a
        // place where the pointer already rests.
        ASSERT_TRUE(app.Inject(MouseLine(false, c.press.x, c.press.y)));
        app.Step();
        ASSERT_TRUE(app.Inject(MouseLine(true, c.press.x, c.press.y)));
        app.Step();
        // The pointer travels to the release point while still held, in a frame of its own. Press,
        // move and release are thus separate frames, and only the positions differ between the
        // cases.
        ASSERT_TRUE(app.Inject(MouseLine(true, c.release.x, c.release.y)));
        app.Step();
        ASSERT_TRUE(app.Inject(MouseLine(false, c.release.x, c.release.y)));
        app.Step();
        // Read right after the step that took the release, so it is that step's frame. The three
        // further steps give a late or repeated click the chance to appear in the list.
        const int32_t releaseFrame = Time::frameCount();
        app.Step(3);
        if (c.clicks) {
            // The braces make a list holding the one value releaseFrame, not a list of that
            // length. Comparing whole lists checks the number of clicks as well as their frame.
            EXPECT_EQ(panel.clickFrames, std::vector<int32_t>{releaseFrame}) << c.name;
        } else {
            EXPECT_TRUE(panel.clickFrames.empty()) << c.name;
        }
    }
}

TEST(Gui, EveryClickCountsThoughItsPressAndReleaseShareAFrame) {
    struct Case {
        const char* name;
        const char* platform;
        // The script lines of frames 1, 2, ... from the first input on.
        std::vector<std::vector<std::string>> frames;
        std::vector<int32_t> clicks;  // frames, counted the same way
    };
    const std::string down = MouseLine(true, 150, 150);
    const std::string up = MouseLine(false, 150, 150);
    // A press and release in one frame are spread over two: the press acts in frame 1 and the
    // click comes in frame 2. With two quick clicks the second pair arrives in frame 2, which is
    // still busy with the first release, so its click comes in frame 4. In "released and pressed
    // again" the click of frame 2 needs no delay, because its press came a frame earlier. A
    // canceled touch gives no click, whether or not the cancel shares the frame of the press.
    const Case cases[] = {
        {"one quick click", "desktop", {{down, up}}, {2}},
        {"two quick clicks in a row", "desktop", {{down, up}, {down, up}}, {2, 4}},
        {"a quick click outside", "desktop", {{MouseLine(true, 150, 400), MouseLine(false, 150, 400)}}, {}},
        {"released and pressed again in one frame", "desktop", {{down}, {up, down}, {}, {up}}, {2, 4}},
        {"a tap shorter than a frame",
         "android",
         {{TouchLine("began", 200, 150), TouchLine("ended", 200, 150)}},
         {2}},
        {"a touch canceled within its frame",
         "android",
         {{TouchLine("began", 200, 150), TouchLine("canceled", 200, 150)}},
         {}},
        {"a touch canceled after a frame",
         "android",
         {{TouchLine("began", 200, 150)}, {TouchLine("canceled", 200, 150)}},
         {}},
    };
    for (const Case& c : cases) {
        HeadlessApp app(BareApp(), {"--platform", c.platform});
        ASSERT_TRUE(app.booted());
        ButtonPanel& panel = SceneObject::Create("Panel").AddComponent<ButtonPanel>();
        app.Step(3);
        // Taken after the warm-up steps, so the first step with input is frame 1 in the numbering
        // of the table.
        const int32_t before = Time::frameCount();
        // An empty inner list injects nothing but still steps, which is how a case lets a frame
        // pass with the button held.
        for (const auto& lines : c.frames) {
            for (const std::string& line : lines) ASSERT_TRUE(app.Inject(line)) << line;
            app.Step();
        }
        // Input can take effect after its last line was injected: "two quick clicks in a row"
        // injects for two frames but expects a click in frame 4. These steps let such delayed
        // releases come out.
        app.Step(4);
        std::vector<int32_t> clicks;
        for (const int32_t frame : panel.clickFrames) clicks.push_back(frame - before);
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

TEST(Gui, AQuickTapWhoseButtonVanishesForAFrameIsNotClickedLater) {
    // The release waits for the next GUI frame; when there is none, it does not land later at a
    // point the finger has left.
    HeadlessApp app(BareApp(), {"--platform", "android"});
    ButtonPanel& panel = SceneObject::Create("Panel").AddComponent<ButtonPanel>();
    app.Step(2);
    ASSERT_TRUE(app.Inject(TouchLine("began", 200, 150)));
    ASSERT_TRUE(app.Inject(TouchLine("ended", 200, 150)));
    app.Step();
    // The tap's press was taken in the step before, so its release is due in this one, where the
    // panel draws nothing. The visible frames afterwards must not receive it.
    panel.hidden = true;
    app.Step();
    panel.hidden = false;
    app.Step(3);
    EXPECT_TRUE(panel.clickFrames.empty());
}

// The press frame draws the label and then the button, the release frame only the button. The
// click must still be counted, and just once.
TEST(Gui, ALabelAppearingDuringThePressDoesNotLoseTheClick) {
    HeadlessApp app(BareApp());
    ShiftingPanel& panel = SceneObject::Create("Panel").AddComponent<ShiftingPanel>();
    app.Step(2);
    ASSERT_TRUE(app.Inject(MouseLine(true, 150, 150)));
    app.Step();
    ASSERT_TRUE(app.Inject(MouseLine(false, 150, 150)));
    app.Step();
    EXPECT_EQ(panel.clicks, 1);
}

TEST(Gui, ASteadyFrameOfTheSameItemsDoesNotAllocate) {
    HeadlessApp app(BareApp());
    ShiftingPanel& panel = SceneObject::Create("Panel").AddComponent<ShiftingPanel>();
    app.Step(10);
    // Ten entries for ten steps show that OnGUI ran once a step, and they make the index 8 below
    // valid.
    ASSERT_EQ(panel.allocations.size(), 10u);
    EXPECT_GT(panel.allocations.front(), 0) << "the first frame makes the context; the counter must see it";
    // The last two frames are both checked, so a single quiet frame between allocating ones does
    // not pass.
    EXPECT_EQ(panel.allocations.back(), 0);
    EXPECT_EQ(panel.allocations[8], 0);
}

TEST(Gui, OnAMobilePlatformTouchZeroPressesTheButton) {
    HeadlessApp app(BareApp(), {"--platform", "android"});
    ASSERT_TRUE(app.booted());
    ButtonPanel& panel = SceneObject::Create("Panel").AddComponent<ButtonPanel>();
    app.Step(2);
    ASSERT_TRUE(app.Inject(TouchLine("began", 200, 150)));
    app.Step();
    // A touch that is only down is no click yet; the count must change in the frame of the
    // release.
    EXPECT_TRUE(panel.clickFrames.empty());
    ASSERT_TRUE(app.Inject(TouchLine("ended", 200, 150)));
    app.Step();
    EXPECT_EQ(panel.clickFrames.size(), 1u);
}

TEST(Gui, LastFrameItemsReportRectTextAndFontSize) {
    HeadlessApp app(BareApp());
    ButtonPanel& panel = SceneObject::Create("Panel").AddComponent<ButtonPanel>();
    panel.withLabel = true;
    panel.texture = Texture::Create("marker", 4, 4);
    app.Step(2);
    const std::vector<GuiItem>& items = Gui::lastFrameItems();
    // Two frames have run with three items each, so a size of 3 already means that only the last
    // frame is kept.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, GuiItem::Kind::Button);
    EXPECT_EQ(items[0].rect, Rect(100, 100, 200, 100));
    EXPECT_EQ(items[0].text, "Play");
    EXPECT_EQ(items[0].fontSize, 60);
    EXPECT_EQ(items[1].kind, GuiItem::Kind::Label);
    EXPECT_EQ(items[1].text, "Score: 10\nあいう");
    EXPECT_EQ(items[1].fontSize, Gui::kDefaultFontSize) << "the skin's label style has font size 0";
    EXPECT_EQ(items[2].kind, GuiItem::Kind::Texture);
    EXPECT_EQ(items[2].rect, Rect(10, 20, 30, 40));

    // The draw data holds the frame's geometry, and the texture id leads back to the texture.
    ImDrawData* data = Gui::drawData();
    ASSERT_NE(data, nullptr);
    EXPECT_GT(data->TotalVtxCount, 0);
    // The draw data may hold commands with other texture ids, so one match among the commands is
    // enough.
    bool foundTexture = false;
    for (int i = 0; i < data->CmdListsCount; ++i) {
        for (const ImDrawCmd& cmd : data->CmdLists[i]->CmdBuffer) {
            if (Gui::AsTexture(cmd.TextureId) == panel.texture.get()) foundTexture = true;
        }
    }
    EXPECT_TRUE(foundTexture);

    // Items do not pile up across frames.
    app.Step(3);
    EXPECT_EQ(Gui::lastFrameItems().size(), 3u);
}

TEST(Gui, AFrameWithoutItemsHasNoDrawData) {
    HeadlessApp app(BareApp());
    app.Step(2);
    // With nothing drawn the result is a null pointer, not an empty draw list, so a caller has to
    // test it before use.
    EXPECT_EQ(Gui::drawData(), nullptr);
    EXPECT_TRUE(Gui::lastFrameItems().empty());
}

// Draws items at rectangles no layout should produce.
class OddRectPanel : public Component {
public:
    void OnGUI() override {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        Gui::Button(Rect(nan, 0, 10, 10), "nan");
        Gui::Label(Rect(0, 0, std::numeric_limits<float>::infinity(), 10), "inf");
        // A negative width and a zero height are still finite, so this button is recorded, while
        // the two items above are refused.
        Gui::Button(Rect(10, 10, -5, 0), "empty");
        // Combines a wrap width of zero, a line break and a tab with the bytes 0xff and 0xfe,
        // which cannot occur in valid UTF-8.
        Gui::Label(Rect(10, 10, 0, 0), "\xff\xfe wrapped\n\tline",
                   GuiStyle{12, Color::white(), TextAnchor::LowerRight, true});
    }
};

TEST(Gui, OddRectanglesAndTextAreDrawnOrSkippedWithoutCrashing) {
    HeadlessApp app(BareApp());
    SceneObject::Create("Panel").AddComponent<OddRectPanel>();
    app.Step(3);
    ASSERT_EQ(Gui::lastFrameItems().size(), 2u) << "the two finite items";
    EXPECT_EQ(Gui::lastFrameItems()[0].text, "empty");
    EXPECT_TRUE(app.LogContains("not finite", LogLevel::Error));
}

TEST(Gui, CallsOutsideOnGuiAreRefusedWithOneError) {
    HeadlessApp app(BareApp());
    // The app has not been stepped here, so no OnGUI is running. A refused button reports no
    // click.
    EXPECT_FALSE(Gui::Button(Rect(0, 0, 10, 10), "x"));
    Gui::Label(Rect(0, 0, 10, 10), "y");
    int32_t errors = 0;
    // Counts the errors of the whole log, so booting must add none, and the second refused call
    // must stay silent after the first has logged.
    for (const LogLine& line : app.log()) errors += line.level == LogLevel::Error ? 1 : 0;
    EXPECT_EQ(errors, 1);
}

TEST(Gui, TwoBootsInARowBothClick) {
    // The app is destroyed at the end of the loop body, so the second boot begins after the
    // teardown of the first.
    for (int boot = 0; boot < 2; ++boot) {
        HeadlessApp app(BareApp());
        ASSERT_TRUE(app.booted());
        Gui::skin().button.fontSize = 40;  // reset at teardown: the next boot sees the default
        ButtonPanel& panel = SceneObject::Create("Panel").AddComponent<ButtonPanel>();
        // Replaces the panel's font size of 60. The style is passed to the button explicitly, so
        // the skin's 40 does not apply and the reported size is the default one.
        panel.style = GuiStyle{};
        app.Step(2);
        EXPECT_EQ(Gui::lastFrameItems().at(0).fontSize, Gui::kDefaultFontSize) << "boot " << boot;
        ASSERT_TRUE(app.Inject(MouseLine(true, 120, 120)));
        app.Step();
        ASSERT_TRUE(app.Inject(MouseLine(false, 120, 120)));
        app.Step();
        EXPECT_EQ(panel.clickFrames.size(), 1u) << "boot " << boot;
    }
}

}  // namespace
}  // namespace Platform
