/*
 * Drags a scroll view with injected touches or mouse lines and checks how far its content moved
 * and which handlers ran. Input goes in as screen pixels with y down, hits the view's image
 * through the raycaster, and reaches the view as drag or click calls, which it writes to a journal
 * in order. The content's anchored position is in canvas units with y up, so expected values need
 * the canvas scale and, vertically, a change of sign.
 */
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Platform {
namespace {

using TestSupport::BareApp;

// A view that notes every drag step it receives, the way a derived view overrides them.
class JournalScrollRect final : public ScrollRect, public PointerClickHandler {
public:
    std::vector<std::string> journal;
    void OnBeginDrag(const PointerEventData& e) override {
        ScrollRect::OnBeginDrag(e);
        journal.push_back("begin");
    }
    void OnDrag(const PointerEventData& e) override {
        ScrollRect::OnDrag(e);
        journal.push_back("drag");
    }
    void OnEndDrag(const PointerEventData& e) override {
        ScrollRect::OnEndDrag(e);
        journal.push_back("end");
    }
    // Makes clicks visible in the same journal, so a test can tell a tap from a drag and would
    // notice if one gesture produced both.
    void OnPointerClick(const PointerEventData&) override { journal.push_back("click"); }
};

// A 400 x 200 view in the middle of a 1080 x 1920 screen (1.5 pixels a unit), holding a
// 1000 x 200 content whose left edge starts at the view's centre.
class ScrollView : public ::testing::Test {
protected:
    // Constructed before SetUp runs, so the app exists when the scene is built. The fixture is
    // made anew for each test, so no scroll position carries over.
    HeadlessApp app{BareApp(), {"--screen", "1080x1920", "--platform", "android"}};
    JournalScrollRect* view = nullptr;
    RectTransform* content = nullptr;
    Image* background = nullptr;

    void SetUp() override {
        SceneObject& canvasObject = SceneObject::Create("Canvas");
        canvasObject.AddComponent<Canvas>();
        auto& scaler = canvasObject.AddComponent<CanvasScaler>();
        scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        // 1080 / 720 and 1920 / 1280 are both 1.5, so the scale is the same whichever axis is
        // matched.
        scaler.referenceResolution = {720, 1280};
        canvasObject.AddComponent<GraphicRaycaster>();
        SceneObject& viewObject = SceneObject::Create("View", &canvasObject.transform());
        viewObject.AddComponent<RectTransform>().sizeDelta = {400, 200};
        // The image is what the raycaster hits; the content has no graphic of its own.
        // AViewThatTakesNoPointerEventsIsNotDragged turns it off as a target.
        background = &viewObject.AddComponent<Image>();
        view = &viewObject.AddComponent<JournalScrollRect>();
        SceneObject& contentObject = SceneObject::Create("Content", &viewObject.transform());
        content = &contentObject.AddComponent<RectTransform>();
        // With the pivot on the left edge, the anchored x is the position of the content's left
        // edge, measured from the view's centre.
        content->pivot = {0.0f, 0.5f};
        content->sizeDelta = {1000, 200};
        view->content = content;
        view->vertical = false;
    }
    // Screen pixels, y down.
    void Touch(const char* phase, int x, int y) {
        ASSERT_TRUE(app.Inject(std::string(R"({"touch":{"finger":0,"phase":")") + phase + R"(","x":)" +
                               std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}}"));
        app.Step();
    }
};

TEST_F(ScrollView, TheContentFollowsTheDragAndTheStepsReachTheOverrides) {
    Touch("began", 540, 960);
    Touch("moved", 534, 960);  // 6 pixels: not a drag yet
    EXPECT_EQ(view->journal, std::vector<std::string>{});
    // The distance counts from the press at 540, not from the 534 where the drag had not begun: 60
    // / 1.5 = 40. The 10 pixels of vertical movement are dropped because vertical scrolling is
    // off.
    Touch("moved", 480, 950);  // 60 pixels left: 40 units
    EXPECT_TRUE(view->isDragging());
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -40.0f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);  // the view does not scroll vertically
    Touch("moved", 390, 950);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -100.0f);
    Touch("ended", 390, 950);
    EXPECT_FALSE(view->isDragging());
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -100.0f);
    // A drag is no click.
    EXPECT_EQ(view->journal, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
}

TEST_F(ScrollView, ACanceledTouchEndsTheDragWhereItIs) {
    Touch("began", 540, 960);
    Touch("moved", 480, 960);
    // The cancel reports x = 300, which would be 160 units from the press. The content stays at
    // -40, so the position of a cancel is not applied, yet the view still gets its end call.
    Touch("canceled", 300, 960);
    EXPECT_FALSE(view->isDragging());
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -40.0f);
    EXPECT_EQ(view->journal, (std::vector<std::string>{"begin", "drag", "end"}));
}

TEST_F(ScrollView, ATapIsAClickAndNoDrag) {
    Touch("began", 540, 960);
    // Moves 5 pixels across and 2 down, which is too little to start a drag, so the release still
    // counts as a click.
    Touch("moved", 545, 962);
    Touch("ended", 545, 962);
    EXPECT_EQ(view->journal, std::vector<std::string>{"click"});
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0.0f);
}

TEST_F(ScrollView, AViewThatTakesNoPointerEventsIsNotDragged) {
    background->raycastTarget = false;
    Touch("began", 540, 960);
    Touch("moved", 400, 960);
    Touch("ended", 400, 960);
    EXPECT_TRUE(view->journal.empty());
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0.0f);
}

TEST_F(ScrollView, ClampedContentKeepsTheViewCovered) {
    // The content may lie between -800, where its right edge meets the view's at 200, and -200,
    // where the left edges meet. The fixture's start at 0 is outside that range, hence the new
    // position below.
    view->movementType = ScrollRect::MovementType::Clamped;
    content->anchoredPosition({-200, 0});  // content from -200 to 800 units around the view's -200..200
    Touch("began", 540, 960);
    Touch("moved", 690, 960);  // 100 units right would uncover the view's left edge
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -200.0f);
    // Measured from the position at the press, not from the clamped move before it: -200 - 540 /
    // 1.5 = -560. The pointer is now outside the view, and the drag goes on.
    Touch("moved", 0, 960);  // 360 units left of the press: free
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -560.0f);
    Touch("ended", 0, 960);
    // A new press has to land on the view, which covers 240 to 840 pixels across; 800 leaves the
    // most room for a long drag to the left.
    Touch("began", 800, 960);
    Touch("moved", 50, 960);  // 500 units more: stops with the content's right edge on the view's
    // 750 pixels are 500 units, which would lead to -1060; the clamp stops at 200 - 1000 = -800.
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -800.0f);
    Touch("ended", 50, 960);
}

// Without a scaler one pixel is one unit here, and vertical scrolling is left on, so both axes
// move.
TEST(ScrollViewByMouse, TheMouseDragsToo) {
    HeadlessApp app(BareApp(), {"--screen", "720x1280"});
    SceneObject& canvasObject = SceneObject::Create("Canvas");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<GraphicRaycaster>();
    SceneObject& viewObject = SceneObject::Create("View", &canvasObject.transform());
    viewObject.AddComponent<RectTransform>().sizeDelta = {400, 400};
    viewObject.AddComponent<Image>();
    auto& view = viewObject.AddComponent<JournalScrollRect>();
    auto& content = SceneObject::Create("Content", &viewObject.transform()).AddComponent<RectTransform>();
    view.content = &content;
    // Press, move and release in one frame each. The move covers 30 pixels left and 40 up, far
    // enough to start the drag and scroll in the same step.
    for (const auto* line : {R"({"mouse":{"left":true,"right":false,"x":360,"y":640,"wheel":0}})",
                             R"({"mouse":{"left":true,"right":false,"x":330,"y":600,"wheel":0}})",
                             R"({"mouse":{"left":false,"right":false,"x":330,"y":600,"wheel":0}})"}) {
        ASSERT_TRUE(app.Inject(line));
        app.Step();
    }
    EXPECT_FLOAT_EQ(content.anchoredPosition().x, -30.0f);
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 40.0f);  // screen y down, canvas y up
    EXPECT_EQ(view.journal, (std::vector<std::string>{"begin", "drag", "end"}));
}

}  // namespace
}  // namespace Platform
