/*
 * Runs the application's boot menu headless and checks its layout, its scene loading and its
 * behaviour with an empty table. The fixture swaps in a table of four entries before the first
 * frame, so the row positions are known and tests can click by coordinates. Results are read from
 * the GUI items of the last frame, the active scene's name and the scene records in the trace.
 * Tests that need another platform or another table start their own app.
 */
#include "content/CupidoraApp.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/ui/Gui.h"
#include "samples/BootScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Boot {
namespace {

using Platform::GuiItem;
using Platform::HeadlessApp;

// std::to_string writes a float with six decimals, such as 500.000000, which is still a valid JSON
// number.
std::string MouseLine(bool left, float x, float y) {
    return std::string(R"({"mouse":{"left":)") + (left ? "true" : "false") + R"(,"right":false,"x":)" +
           std::to_string(x) + R"(,"y":)" + std::to_string(y) + R"(,"wheel":0}})";
}

// The real application with a boot menu of four entries.
class BootMenu : public ::testing::Test {
protected:
    HeadlessApp app{Cupidora::Content::MakeApp(), {"--scene", "Boot", "--screen", "1080x1920"}};
    BootScene* boot = nullptr;

    void SetUp() override {
        ASSERT_TRUE(app.booted()) << app.error();
        boot = Platform::SceneObject::Find("BootScene")->GetComponent<BootScene>();
        ASSERT_NE(boot, nullptr);
        // Must come before the step: the first frame then draws these four entries, and Buttons
        // has something to return.
        boot->m_menuTable = {
            {"Game", "Game"}, {"Logo", "Logo"}, {"Input", "SampleInput"}, {"Empty", "Empty"}};
        app.Step();
    }
    // Copies out just the buttons, in drawing order, so that index i matches row i of the menu
    // table.
    [[nodiscard]] std::vector<GuiItem> Buttons() const {
        std::vector<GuiItem> buttons;
        for (const GuiItem& item : Platform::Gui::lastFrameItems()) {
            if (item.kind == GuiItem::Kind::Button) buttons.push_back(item);
        }
        return buttons;
    }
    void Click(float x, float y) {
        ASSERT_TRUE(app.Inject(MouseLine(true, x, y)));
        app.Step();
        ASSERT_TRUE(app.Inject(MouseLine(false, x, y)));
        app.Step();
    }
};

TEST_F(BootMenu, FillsTheMiddleFourteenSixteenthsWithOneRowPerScene) {
    EXPECT_EQ(BootScene::Resize(32), 60);
    const std::vector<GuiItem> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 4u);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // A sixteenth of the screen is left free on each side: 1080 / 16 = 67.5, cut to 67, and
        // 1920 / 16 = 120. The remaining 14 sixteenths are 945 wide and 1680 high, and 1680 / 4
        // rows = 420 each.
        EXPECT_EQ(buttons[i].rect, (Platform::Rect{67, 120 + 420.0f * static_cast<float>(i), 945, 420})) << i;
        EXPECT_EQ(buttons[i].fontSize, 60);
        EXPECT_EQ(buttons[i].text, boot->m_menuTable[i].titleName);
    }
}

TEST_F(BootMenu, TheFirstPressLoadsItsSceneAndLaterPressesDoNothing) {
    // The second row: Logo. The boot scene, and this component with it, is gone once it loads.
    const Platform::Handle<BootScene> weak(boot);
    // Row two spans y 540 to 960, so y 740 is inside it. After this call boot points to a
    // destroyed component and may not be used; the handle reports that as null.
    Click(500, 120 + 420 + 200);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_EQ(Platform::SceneManager::ActiveSceneName(), "Logo");
    // One record for Boot at the start and one for Logo.
    EXPECT_EQ(app.CountTrace(R"("type":"scene")"), 2);
}

TEST_F(BootMenu, APressWhileLoadingIsIgnored) {
    // Loading: a press has already started a scene load that has not replaced this scene yet.
    boot->m_changedScene = true;
    // This point is in the first row, which would load Game if the flag did not hold it back.
    Click(500, 120 + 200);
    EXPECT_EQ(Platform::SceneManager::ActiveSceneName(), "Boot");
    EXPECT_EQ(app.CountTrace(R"("type":"scene")"), 1);
    // The buttons are still drawn.
    EXPECT_EQ(Buttons().size(), 4u);
}

TEST(BootMenuQuickClick, APressAndReleaseWithinOneFrameStillPressesTheButton) {
    // A quick click, or a phone tap shorter than a frame: both reports land in the same frame.
    struct Case {
        const char* platform;
        const char* press;
        const char* release;
    };
    // The cases keep only the c_str() pointers of these strings, so the strings have to outlive
    // the loop.
    const std::string mouseDown = MouseLine(true, 500, 120 + 420 + 200);
    const std::string mouseUp = MouseLine(false, 500, 120 + 420 + 200);
    const char* touchDown = R"({"touch":{"finger":0,"phase":"began","x":500,"y":740}})";
    const char* touchUp = R"({"touch":{"finger":0,"phase":"ended","x":500,"y":740}})";
    for (const Case c :
         {Case{"desktop", mouseDown.c_str(), mouseUp.c_str()}, Case{"desktop", touchDown, touchUp},
          Case{"android", touchDown, touchUp}, Case{"ios", touchDown, touchUp}}) {
        HeadlessApp app(Cupidora::Content::MakeApp(),
                        {"--scene", "Boot", "--screen", "1080x1920", "--platform", c.platform});
        ASSERT_TRUE(app.booted()) << app.error();
        Platform::SceneObject::Find("BootScene")->GetComponent<BootScene>()->m_menuTable = {
            {"Game", "Game"}, {"Logo", "Logo"}, {"Input", "SampleInput"}, {"Empty", "Empty"}};
        app.Step();
        // Both reports go in before the next step, which puts them into one frame.
        ASSERT_TRUE(app.Inject(c.press));
        ASSERT_TRUE(app.Inject(c.release));
        // Leaves frames for the press to be handled and the scene load to finish.
        app.Step(3);
        EXPECT_EQ(Platform::SceneManager::ActiveSceneName(), "Logo") << c.platform << " " << c.press;
    }
}

TEST(BootMenuEmpty, DrawsNothing) {
    HeadlessApp app(Cupidora::Content::MakeApp(), {"--scene", "Boot"});
    // Cleared before the first step, so no frame has drawn the original entries.
    Platform::SceneObject::Find("BootScene")->GetComponent<BootScene>()->m_menuTable.clear();
    app.Step(2);
    EXPECT_TRUE(Platform::Gui::lastFrameItems().empty());
}

TEST(BootMenuScenes, ListsScenesThatExist) {
    HeadlessApp app(Cupidora::Content::MakeApp(), {"--scene", "Boot"});
    const BootScene* boot = Platform::SceneObject::Find("BootScene")->GetComponent<BootScene>();
    // Looks at the table the application itself provides, not the fixture's. The minimum size
    // keeps the loop below from passing on an empty table.
    ASSERT_GE(boot->m_menuTable.size(), 3u);
    for (const SceneMenu& entry : boot->m_menuTable)
        EXPECT_TRUE(app.engine().HasScene(entry.sceneName)) << entry.sceneName;
}

}  // namespace
}  // namespace Boot
