#include "content/CupidoraApp.h"
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "samples/BannerScrollRectTest.h"
#include "samples/BannerTest.h"

#include <gtest/gtest.h>

#include <string>

namespace BaseSample {
namespace {

using Platform::HeadlessApp;
using Platform::SceneObject;

// The sample scene on a 720 x 1280 phone screen, where canvas units are pixels. The view spans the
// screen's width between y 370 and 670 (top-down); the toggle sits at (360, 760).
class BannerScroll : public ::testing::Test {
protected:
    HeadlessApp app{Cupidora::Content::MakeApp(),
                    {"--scene", "SampleBannerScroll", "--platform", "android", "--screen", "720x1280"}};
    BannerScrollRectTest* view = nullptr;

    void SetUp() override {
        ASSERT_TRUE(app.booted()) << app.error();
        app.Step();
        SceneObject* object = SceneObject::Find("BannerCanvas/BannerScrollView");
        ASSERT_NE(object, nullptr);
        view = object->GetComponent<BannerScrollRectTest>();
        ASSERT_NE(view, nullptr);
    }
    [[nodiscard]] float x() const { return view->content.get()->anchoredPosition().x; }
    void Touch(const char* phase, int px, int py) {
        ASSERT_TRUE(app.Inject(std::string(R"({"touch":{"finger":0,"phase":")") + phase + R"(","x":)" +
                               std::to_string(px) + R"(,"y":)" + std::to_string(py) + "}}"));
        app.Step();
    }
    // A quick stroke of `dx` pixels over four frames, lifted on the fifth.
    void Flick(int fromX, int y, int dx) {
        Touch("began", fromX, y);
        for (int i = 1; i <= 3; ++i) Touch("moved", fromX + dx * i / 4, y);
        Touch("ended", fromX + dx, y);
    }
    // A slow drag that ends at rest, so that it is no flick.
    void Drag(int fromX, int y, int dx) {
        Touch("began", fromX, y);
        for (int i = 1; i <= 10; ++i) Touch("moved", fromX + dx * i / 10, y);
        for (int i = 0; i < 6; ++i) Touch("moved", fromX + dx, y);
        Touch("ended", fromX + dx, y);
    }
    void ToDragMode() {
        Touch("began", 360, 760);
        Touch("ended", 360, 760);
        ASSERT_FALSE(view->m_isFlickScroll);
    }
};

TEST_F(BannerScroll, SetsUpFiveBannersInARowInFlickMode) {
    EXPECT_EQ(view->m_bannerList.size(), 5u);
    EXPECT_FLOAT_EQ(view->content.get()->sizeDelta.x, 980.0f);
    EXPECT_TRUE(view->m_isFlickScroll);
    EXPECT_FALSE(view->gameObject().GetComponent<Platform::Image>()->raycastTarget);
    EXPECT_FLOAT_EQ(x(), -100.0f);
    EXPECT_NE(SceneObject::Find("BannerTest"), nullptr);
    // Banner 1 stands 195 units right of banner 0, which is centred in the view.
    const Platform::Rect b0 =
        view->m_bannerList[0].get()->GetComponent<Platform::RectTransform>()->ScreenRect();
    const Platform::Rect b1 =
        view->m_bannerList[1].get()->GetComponent<Platform::RectTransform>()->ScreenRect();
    EXPECT_FLOAT_EQ(b0.x + b0.width * 0.5f, 360.0f);
    EXPECT_FLOAT_EQ(b1.x - b0.x, 195.0f);
}

TEST_F(BannerScroll, FlicksMoveOneBannerAndStopAtTheEnds) {
    Flick(400, 520, 200);  // rightward on banner 0: nothing before it
    app.Step(15);
    EXPECT_FLOAT_EQ(x(), -100.0f);
    Flick(500, 520, -200);  // leftward: the next banner
    EXPECT_TRUE(view->IsAutoMove());
    EXPECT_GT(x(), -295.0f);
    app.Step(15);
    EXPECT_FALSE(view->IsAutoMove());
    EXPECT_EQ(x(), -295.0f);
    EXPECT_TRUE(app.LogContains("banner 1 in place at x -295", Platform::LogLevel::Message));
    Flick(500, 900, -200);  // starts below the view: nothing
    app.Step(15);
    EXPECT_EQ(x(), -295.0f);
    for (int i = 0; i < 5; ++i) {
        Flick(500, 520, -200);
        app.Step(15);
    }
    EXPECT_EQ(x(), -100.0f - 4 * 195.0f);  // the last banner, and no further
    Flick(400, 520, 200);
    app.Step(15);
    EXPECT_EQ(x(), -100.0f - 3 * 195.0f);
}

TEST_F(BannerScroll, InFlickModeTheViewIsNotDragged) {
    Drag(500, 520, -200);
    app.Step(15);
    EXPECT_EQ(x(), -100.0f);
}

TEST_F(BannerScroll, InDragModeTheContentFollowsAndSnapsToTheBannerUnderIt) {
    ToDragMode();
    struct Case {
        int dx;
        float released;
        float snapped;
    };
    // From banner 0 (x = -100): -300 and -380 both truncate to banner 1; past either end the glide
    // goes back to the banner at that end.
    const Case cases[] = {
        {-200, -300, -295}, {-85, -380, -295}, {300, 5, -100}, {300, 200, -100}, {-1000, -1100, -880}};
    for (const Case& c : cases) {
        Drag(500, 520, c.dx);
        // The glide has taken its first step in the frame of the release: 1/12 of the way at 60 Hz.
        EXPECT_NEAR(x(), c.released + (c.snapped - c.released) / 12.0f, 1e-3f) << c.dx;
        EXPECT_TRUE(view->IsAutoMove());
        app.Step(15);
        EXPECT_EQ(x(), c.snapped) << c.dx;
    }
}

TEST(BannerScrollGlide, LandsExactlyOnItsEndWhateverTheFrameTime) {
    for (const char* dt : {"0.07", "0.15", "0.3", "0.0166667"}) {
        HeadlessApp app(Cupidora::Content::MakeApp(), {"--scene", "SampleBannerScroll", "--dt", dt});
        ASSERT_TRUE(app.booted()) << app.error();
        app.Step();
        auto* view = SceneObject::Find("BannerCanvas/BannerScrollView")->GetComponent<BannerScrollRectTest>();
        view->StartAutoMove(3);
        int frames = 0;
        for (; frames < 20 && view->IsAutoMove(); ++frames) app.Step();
        EXPECT_EQ(view->content.get()->anchoredPosition().x, -100.0f - 3 * 195.0f) << dt;
        EXPECT_LE(frames, 12) << dt;
        view->StartAutoMove(2);
        view->StopAutoMove();
        EXPECT_FALSE(view->IsAutoMove());
    }
    EXPECT_EQ(BannerScrollRectTest::BannerIndex(-300.0f), 1);
    EXPECT_EQ(BannerScrollRectTest::BannerIndex(-389.9f), 1);
    EXPECT_EQ(BannerScrollRectTest::BannerIndex(-390.0f), 2);
    EXPECT_EQ(BannerScrollRectTest::BannerIndex(50.0f), 0);
}

}  // namespace
}  // namespace BaseSample
