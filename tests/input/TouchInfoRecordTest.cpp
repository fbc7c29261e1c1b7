/*
 * Feeds touch samples straight into a TouchInfoRecord and checks its history, its swipe and flick
 * results and its coordinate conversion. Each update call adds a sample, which the queries then
 * look back over: swipes compare the newest with the began sample, flicks with one several updates
 * older. A began update clears the history, so one record can serve several cases in a row.
 */
#include "content/CupidoraApp.h"
#include "input/TouchInfoRecord.h"
#include "platform/harness/HeadlessApp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BaseSystem {
namespace {

using Platform::Vector2;

// Records fed by hand on a 1080 x 1920 screen; positions given here are engine pixels (origin
// bottom-left), so a top-down y of t is 1920 - t.
class Record : public ::testing::Test {
protected:
    // The size is fixed because the y flip uses the screen height and the flick threshold scales
    // with the screen diagonal.
    Platform::HeadlessApp app{Cupidora::Content::MakeApp(), {"--scene", "Empty", "--screen", "1080x1920"}};
    TouchInfoRecord record{0, 5};

    void SetUp() override { app.Step(); }
    static Vector2 Down(float x, float yFromTop) { return {x, 1920.0f - yFromTop}; }
};

// The stationary update first leaves a sample behind, which the began update has to clear. The
// history holds five samples, so looking back 10 gives the same one as looking back 4. The engine
// y of 1900 becomes 1920 - 1900 = 20 from the top.
TEST_F(Record, BeginEmptiesTheHistoryAndConvertsPositions) {
    record.UpdateStationary(Down(50, 50));
    record.UpdateBegan({100, 1900});
    EXPECT_TRUE(record.FindRecentInfo(0).IsBegan());
    for (int32_t back = 1; back <= 4; ++back) EXPECT_TRUE(record.FindRecentInfo(back).IsIllegal()) << back;
    EXPECT_EQ(&record.FindRecentInfo(10), &record.FindRecentInfo(4));
    const TouchInfo& sample = record.currentInfo();
    EXPECT_EQ(sample.id(), 0);
    EXPECT_EQ(sample.nativePosition(), (Vector2{100, 1900}));
    EXPECT_EQ(sample.position(), (Vector2{100, 20}));
    // 1080 x 1920 maps with 1.0962963 app units per pixel and a band of 655.129 above the base.
    EXPECT_NEAR(sample.appPosition().x, 109.62963f, 1e-3f);
    EXPECT_NEAR(sample.appPosition().y, 20 * 1.0962963f - 655.129f, 1e-2f);
    EXPECT_EQ(record.beganInfo().position(), sample.position());
}

// Since y grows downward, a downward swipe is +pi/2 and sector 1, an upward one -pi/2 and sector
// 3. The angles are compared by size only, as a swipe to the left may come out as pi or -pi; the
// sector check tells up from down.
TEST_F(Record, SwipeDirectionsAreInTopDownScreenCoordinates) {
    const float pi = 3.14159265f;
    const struct {
        Vector2 to;
        float radian;
        int32_t sector4;
    } cases[] = {{Down(500, 900), pi / 2, 1},
                 {Down(500, 100), -pi / 2, 3},
                 {Down(900, 500), 0, 0},
                 {Down(100, 500), pi, 2}};
    for (const auto& c : cases) {
        record.UpdateBegan(Down(500, 500));
        record.UpdateStationary(c.to);
        EXPECT_NEAR(std::fabs(record.GetSwipeRadian()), std::fabs(c.radian), 1e-5f);
        EXPECT_NEAR(std::fabs(record.GetSwipeDegree()), std::fabs(c.radian) * 57.29578f, 1e-3f);
        EXPECT_EQ(record.GetSwipeAngleType(4), c.sector4);
    }
}

TEST_F(Record, AFlickNeedsFiveUpdatesAndCountsTheThresholdAsReached) {
    // The diagonal of 1080 x 1920 is 2202.907 px.
    const float diagonal = std::sqrt(1080.0f * 1080.0f + 1920.0f * 1920.0f);
    const float rate = 0.05f;
    // Makes the given number of updates in all: one began, updates - 2 held in place, and one
    // ended that carries the whole distance.
    auto feed = [&](int updates, float distance) {
        record.UpdateBegan(Down(100, 500));
        for (int i = 1; i < updates - 1; ++i) record.UpdateStationary(Down(100, 500));
        record.UpdateEnded(Down(100 + distance, 500));
    };
    // Looking back four updates takes five samples, so four are too few however far the finger
    // went. The distance itself is ample: 0.05 * 2202.907 is about 110 px, against 1000.
    feed(4, 1000);
    EXPECT_FALSE(record.IsFlick(4, rate));
    EXPECT_FALSE(record.IsFlick(5, rate));
    EXPECT_EQ(record.GetFlickAngleType(4, 4, rate), -1);
    feed(5, 1000);
    EXPECT_TRUE(record.IsFlick(4, rate));
    EXPECT_TRUE(record.IsFlick(5, rate));
    EXPECT_EQ(record.GetFlickAngleType(4, 5, rate), 0);
    EXPECT_NEAR(record.GetFlickRadian(4, rate), 0.0f, 1e-6f);
    // A rate of exactly distance / diagonal is reached.
    feed(5, 110.0f);
    EXPECT_TRUE(record.IsFlick(4, 110.0f / diagonal));
    EXPECT_FALSE(record.IsFlick(4, 111.0f / diagonal));
}

// The rectangle is tested against the start of the flick, (100, 500) in top-down pixels. It lies
// on the near corner of the first rectangle and on the far corner of the second; the third starts
// one pixel to its right.
TEST_F(Record, FlickRectanglesIncludeTheirEdges) {
    record.UpdateBegan(Down(100, 500));
    for (int i = 0; i < 3; ++i) record.UpdateStationary(Down(100, 500));
    record.UpdateEnded(Down(600, 500));
    EXPECT_TRUE(record.IsFlick(Platform::Rect{100, 500, 10, 10}, 4, 0.05f));
    EXPECT_TRUE(record.IsFlick(Platform::Rect{90, 490, 10, 10}, 4, 0.05f));
    EXPECT_FALSE(record.IsFlick(Platform::Rect{101, 500, 10, 10}, 4, 0.05f));
    EXPECT_EQ(record.GetFlickAngleType(Platform::Rect{101, 500, 10, 10}, 4, 4, 0.05f), -1);
    EXPECT_EQ(record.GetFlickAngleType(Platform::Rect{0, 0, 100, 500}, 4, 4, 0.05f), 0);
}

// The cases share one record and build on each other, so their order matters: the began sample of
// the first is still there after the cancel of the last.
TEST_F(Record, PhasesMapToStatesAndTheLiftLastsOneFrame) {
    using Platform::TouchPhase;
    const struct {
        TouchPhase phase;
        TouchState state;
    } cases[] = {{TouchPhase::Began, TouchState::Began},
                 {TouchPhase::Stationary, TouchState::Moved},
                 {TouchPhase::Moved, TouchState::Moved},
                 {TouchPhase::Canceled, TouchState::Ended}};
    for (const auto& c : cases) {
        record.Update(c.phase, Down(10, 10));
        EXPECT_EQ(record.currentInfo().state(), c.state);
    }
    EXPECT_TRUE(record.endedInfo().IsEnded());
    EXPECT_TRUE(record.beganInfo().IsBegan());
    // The release adds an illegal sample on top, which moves the ended one to a look-back of 1.
    // Swipe queries then return their neutral values, 0 or -1.
    record.UpdateReleased();
    EXPECT_TRUE(record.currentInfo().IsIllegal());
    EXPECT_TRUE(record.beganInfo().IsIllegal());
    EXPECT_TRUE(record.endedInfo().IsIllegal());
    EXPECT_TRUE(record.FindRecentInfo(0).IsIllegal());
    EXPECT_TRUE(record.FindRecentInfo(1).IsEnded());
    EXPECT_EQ(record.GetSwipeRadian(), 0.0f);
    EXPECT_EQ(record.GetSwipeAngleType(4), -1);
    EXPECT_EQ(record.GetRecentDeltaDistance(1), 0.0f);
}

TEST_F(Record, ATouchFirstSeenMovingHasNoBeganSample) {
    record.UpdateStationary(Down(10, 10));
    EXPECT_TRUE(record.currentInfo().IsMoved());
    EXPECT_TRUE(record.beganInfo().IsIllegal());
    EXPECT_EQ(record.beganInfo().id(), -1);
}

}  // namespace
}  // namespace BaseSystem
