// The block pool gives what was freed back to the next request of its size class, so the objects a
// steady state makes again and again (routine frames, components) allocate only in the first rounds.
#include "platform/core/BlockPool.h"
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/navigation/NavMeshAgent.h"
#include "support/AllocationCounter.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>

namespace Platform {
namespace {

struct ReuseCase {
    std::size_t freed;
    std::size_t asked;
    bool reused;
};

void PrintTo(const ReuseCase& c, std::ostream* os) { *os << c.freed << " bytes freed, " << c.asked << " asked"; }

class BlockPoolReuse : public testing::TestWithParam<ReuseCase> {
protected:
    void SetUp() override { BlockPool::ReleaseSpare(); }
    void TearDown() override { BlockPool::ReleaseSpare(); }
};

TEST_P(BlockPoolReuse, AFreedBlockServesTheNextRequestOfItsClass) {
    const ReuseCase c = GetParam();
    void* first = BlockPool::Allocate(c.freed);
    BlockPool::Free(first, c.freed);
    const int64_t before = TestSupport::AllocationCount();
    void* second = BlockPool::Allocate(c.asked);
    const int64_t made = TestSupport::AllocationCount() - before;
    EXPECT_EQ(made, c.reused ? 0 : 1);
    if (c.reused) {
        EXPECT_EQ(second, first);
    }
    BlockPool::Free(second, c.asked);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BlockPoolReuse,
                         testing::Values(ReuseCase{8, 1, true},        // one class: 1 to 8 bytes
                                         ReuseCase{100, 104, true},    // 97 to 104
                                         ReuseCase{104, 105, false},   // the next class up
                                         ReuseCase{4096, 4089, true},  // the largest pooled class
                                         ReuseCase{5000, 5000, false}));  // not pooled at all

TEST(BlockPool, KeepsWhatIsFreedUntilReleased) {
    BlockPool::ReleaseSpare();
    void* a = BlockPool::Allocate(200);
    void* b = BlockPool::Allocate(200);
    void* big = BlockPool::Allocate(BlockPool::kLargestPooled + 1);
    BlockPool::Free(a, 200);
    BlockPool::Free(b, 200);
    BlockPool::Free(big, BlockPool::kLargestPooled + 1);
    EXPECT_EQ(BlockPool::SpareCount(), 2u);
    BlockPool::ReleaseSpare();
    EXPECT_EQ(BlockPool::SpareCount(), 0u);
}

class Ticker : public Component {
public:
    int ended = 0;
    Routine CoTick() {
        co_await NextFrame();
        ++ended;
    }
};

// Replaced and restarted as a scene does it every few seconds; after the first round nothing is
// allocated: the frame, the scheduler's entry, the component and the agent's path state come back.
TEST(BlockPool, ARoutineStartedAgainAndAComponentAddedAgainAllocateNothing) {
    HeadlessApp app(TestSupport::BareApp());
    ASSERT_TRUE(app.booted()) << app.error();
    SceneObject& holder = SceneObject::Create("holder");
    auto& ticker = holder.AddComponent<Ticker>();
    auto round = [&] {
        ticker.StartRoutine(ticker.CoTick());
        if (auto* agent = holder.GetComponent<NavMeshAgent>()) SceneObject::Destroy(agent);
        app.Step();
        holder.AddComponent<NavMeshAgent>();
        app.Step();
    };
    round();
    round();
    app.engine().trace().SetCapture(false);
    const int64_t before = TestSupport::AllocationCount();
    for (int i = 0; i < 10; ++i) round();
    EXPECT_EQ(TestSupport::AllocationCount() - before, 0);
    EXPECT_EQ(ticker.ended, 12);
}

}  // namespace
}  // namespace Platform
