#include "PlayDriver.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace Cupidora {
namespace {

// The game scene in play, balloon ticks and idle gestures included, allocates nothing a frame.
TEST(PlayFrame, ASteadyGameFrameAllocatesNothing) {
    Testing::PlayDriver play;
    play.ToGame();
    play.app.StepSeconds(3.0);
    ASSERT_EQ(play.sequence(), GameManager::Sequence::Game);
    // The trace is off in a shipped game (and costs its lines when on).
    play.app.engine().trace().SetCapture(false);
    const int64_t before = TestSupport::AllocationCount();
    play.app.Step(150);
    const int64_t allocations = TestSupport::AllocationCount() - before;
    EXPECT_EQ(play.sequence(), GameManager::Sequence::Game);
    EXPECT_EQ(allocations, 0) << "over 150 frames";
}

}  // namespace
}  // namespace Cupidora
