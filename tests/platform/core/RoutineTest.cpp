/*
 * Drives coroutine routines frame by frame and compares the frame on which each of their steps
 * ran. A Waiter component offers one routine per kind of wait and appends a "step@frame" mark
 * whenever a step runs; the tests start routines on it, step the app and compare the marks.
 * StartRoutine runs a routine at once up to its first unfinished wait, so a start before any Step
 * is marked with frame 0. The handle it returns tells whether the routine is still running, and
 * can be awaited or stopped.
 */
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/harness/HeadlessApp.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Platform {
namespace {

AppDefinition BareApp() { return TestSupport::BareApp({"S", "T"}); }

// Records the frame on which each step of its routines runs.
class Waiter : public Component {
public:
    std::vector<std::string> marks;

    // Joins step and frame, as in "next@2", so one string comparison checks both order and timing.
    void Mark(const std::string& what) { marks.push_back(what + "@" + std::to_string(Time::frameCount())); }

    Routine CoNextFrame() {
        Mark("begin");
        co_await NextFrame();
        Mark("next");
    }
    Routine CoSeconds(float s) {
        Mark("begin");
        co_await Seconds{s};
        Mark("done");
    }
    Routine CoRealSeconds(float s) {
        Mark("begin");
        co_await RealSeconds{s};
        Mark("done");
    }
    bool flag = false;
    Routine CoUntil() {
        // The condition is tested as soon as it is awaited and then once a frame. The lambda reads
        // the member through this, so a test can change flag between steps.
        co_await Until{[this] { return flag; }};
        Mark("until");
    }
    Routine CoChild() {
        co_await NextFrame();
        co_await NextFrame();
        Mark("child");
    }
    Routine CoParent() {
        // Awaits the child routine directly, without a StartRoutine call or a handle of its own.
        co_await CoChild();
        Mark("parent");
    }
    // A routine `depth` awaits deep: the innermost one waits two frames, then each returns.
    Routine CoNested(int depth) {
        if (depth == 0) {
            co_await NextFrame();
            co_await NextFrame();
        } else {
            co_await CoNested(depth - 1);
        }
        // Reached on the way back out, so the marks run from level0 up to the outermost level.
        Mark("level" + std::to_string(depth));
    }
    Routine CoTwoFrames() {
        co_await NextFrame();
        co_await NextFrame();
        Mark("awaited");
    }
    // Awaits a routine by its handle, then a condition that never holds, counting its tests.
    RoutineHandle awaited;
    int untilTests = 0;
    Routine CoAwaitHandleThenUntil() {
        co_await awaited;
        Mark("waiter");
        co_await Until{[this] {
            ++untilTests;
            return false;
        }};
    }
    // Completed by hand from the test, which lets the test choose the frame on which the wait
    // ends.
    AsyncOperationPtr operation = std::make_shared<AsyncOperation>();
    Routine CoOperation() {
        co_await operation;
        Mark("operation");
    }
    // Has no end of its own: it runs until it is stopped or its component is destroyed or
    // deactivated.
    Routine CoForever() {
        while (true) {
            Mark("tick");
            co_await NextFrame();
        }
    }
    RoutineHandle self;
    Routine CoStopsItself() {
        // This wait lets StartRoutine return, so that the test can store the handle in self before
        // the next lines use it.
        co_await NextFrame();
        Mark("begin");
        // The routine is executing at this point, so stopping it takes effect at the next
        // co_await: the frame stays alive until then, and "after-stop" is not reached.
        StopRoutine(self);
        co_await NextFrame();
        Mark("after-stop");
    }
};

struct RoutineFixture : ::testing::Test {
    HeadlessApp app{BareApp(), {"--dt", "0.25"}};
    // Needs a booted engine to create its object in, so it has to be declared after app.
    Waiter& waiter = SceneObject::Create("waiter").AddComponent<Waiter>();
};

TEST_F(RoutineFixture, RunsAtOnceToItsFirstWaitThenResumesNextFrame) {
    app.Step();  // frame 1
    waiter.StartRoutine(waiter.CoNextFrame());
    EXPECT_EQ(waiter.marks, (std::vector<std::string>{"begin@1"}));
    app.Step();
    EXPECT_EQ(waiter.marks, (std::vector<std::string>{"begin@1", "next@2"}));
}

TEST(Routine, SecondsWaitsForGameTimeAndZeroStillWaitsAFrame) {
    struct Case {
        float seconds;
        const char* done;
    };
    // Each frame is 0.25 s; the routine starts during frame 1 at t = 0.25.
    for (const Case c :
         {Case{0.0f, "done@2"}, Case{0.25f, "done@2"}, Case{0.5f, "done@3"}, Case{0.6f, "done@4"}}) {
        HeadlessApp fresh(BareApp(), {"--dt", "0.25"});
        Waiter& w = SceneObject::Create("w").AddComponent<Waiter>();
        fresh.Step();
        // A wait ends on the first frame whose time has reached start plus duration. From 0.25, a
        // wait of 0.5 is due at 0.75, which is frame 3; 0.6 is due at 0.85, between frames 3 and
        // 4, so it ends on frame 4.
        w.StartRoutine(w.CoSeconds(c.seconds));
        fresh.Step(4);
        ASSERT_EQ(w.marks.size(), 2u) << c.seconds;
        EXPECT_EQ(w.marks[1], c.done) << c.seconds;
    }
}

TEST_F(RoutineFixture, RealSecondsRunUnderATimeScaleOfZeroWhileSecondsStall) {
    Time::timeScale(0.0f);
    waiter.StartRoutine(waiter.CoRealSeconds(0.5f));
    Waiter& stalled = SceneObject::Create("stalled").AddComponent<Waiter>();
    stalled.StartRoutine(stalled.CoSeconds(0.5f));
    app.Step(10);
    // Started at frame 0, half a real second is two frames of 0.25 s. The other routine keeps its
    // single "begin" mark because game time does not move.
    EXPECT_EQ(waiter.marks.back(), "done@2");
    EXPECT_EQ(stalled.marks.size(), 1u);
    EXPECT_EQ(Time::time(), 0.0f);
}

TEST_F(RoutineFixture, UntilGoesOnInTheSameFrameWhenTheConditionAlreadyHolds) {
    waiter.flag = true;
    waiter.StartRoutine(waiter.CoUntil());
    // No Step has run yet: a condition that already holds costs no frame, unlike Seconds of zero.
    EXPECT_EQ(waiter.marks, (std::vector<std::string>{"until@0"}));
    waiter.marks.clear();
    waiter.flag = false;
    waiter.StartRoutine(waiter.CoUntil());
    app.Step(3);
    EXPECT_TRUE(waiter.marks.empty());
    waiter.flag = true;
    app.Step();
    EXPECT_EQ(waiter.marks, (std::vector<std::string>{"until@4"}));
}

TEST_F(RoutineFixture, AwaitingAnotherRoutineResumesWhenItHasEnded) {
    waiter.StartRoutine(waiter.CoParent());
    app.Step(3);
    ASSERT_EQ(waiter.marks.size(), 2u);
    EXPECT_EQ(waiter.marks[0], "child@2");
    // rfind at position 0 tests for a prefix, leaving the parent's frame open here; the test on
    // nesting depth pins it down.
    EXPECT_EQ(waiter.marks[1].rfind("parent@", 0), 0u);
}

TEST(Routine, AwaitingRoutinesGoOnInTheFrameTheInnermostReturnsAtAnyDepth) {
    // Each frame is 0.25 s; started during frame 1, the innermost routine returns in frame 3, and
    // every routine awaiting it, however deep, goes on in that frame as an inline call would.
    for (const int depth : {0, 1, 2, 3, 6}) {
        HeadlessApp fresh(BareApp(), {"--dt", "0.25"});
        Waiter& w = SceneObject::Create("w").AddComponent<Waiter>();
        fresh.Step();
        const RoutineHandle outer = w.StartRoutine(w.CoNested(depth));
        fresh.Step(2);
        // For depth 2 the marks are level0@3, level1@3 and level2@3: the chain unwinds within one
        // frame instead of losing a frame per level.
        ASSERT_EQ(w.marks.size(), static_cast<size_t>(depth + 1)) << "depth " << depth;
        for (int level = 0; level <= depth; ++level)
            EXPECT_EQ(w.marks[static_cast<size_t>(level)], "level" + std::to_string(level) + "@3")
                << "depth " << depth;
        EXPECT_FALSE(outer.running()) << "depth " << depth;
    }
}

TEST_F(RoutineFixture, AWaiterOnAnotherComponentsRoutineGoesOnOnceInTheFrameItReturns) {
    // The awaited routine started first, so the walk reaches the waiter after it: resumed early,
    // the waiter is not resumed again in that frame, and its condition is tested once a frame.
    Waiter& other = SceneObject::Create("other").AddComponent<Waiter>();
    app.Step();  // frame 1
    waiter.awaited = other.StartRoutine(other.CoTwoFrames());
    waiter.StartRoutine(waiter.CoAwaitHandleThenUntil());
    app.Step(2);
    EXPECT_EQ(other.marks, (std::vector<std::string>{"awaited@3"}));
    EXPECT_EQ(waiter.marks, (std::vector<std::string>{"waiter@3"}));
    // This one test is made when the waiter reaches its Until in frame 3. Frames 4 and 5 add one
    // each, giving 3 below.
    EXPECT_EQ(waiter.untilTests, 1);
    app.Step(2);
    EXPECT_EQ(waiter.untilTests, 3);
}

TEST_F(RoutineFixture, AwaitingAStoppedRoutineGoesOnAtTheNextRoutineStep) {
    Waiter& other = SceneObject::Create("other").AddComponent<Waiter>();
    waiter.awaited = other.StartRoutine(other.CoForever());
    waiter.StartRoutine(waiter.CoAwaitHandleThenUntil());
    app.Step(2);  // frames 1 and 2
    other.StopRoutine(waiter.awaited);
    // Stopping does not resume the waiter on the spot; it notices the ended routine when routines
    // are next stepped, in frame 3.
    EXPECT_TRUE(waiter.marks.empty());
    app.Step();
    EXPECT_EQ(waiter.marks, (std::vector<std::string>{"waiter@3"}));
}

TEST_F(RoutineFixture, AwaitingAnOperationResumesOnceItIsDone) {
    RoutineHandle h = waiter.StartRoutine(waiter.CoOperation());
    app.Step(3);
    EXPECT_TRUE(h.running());
    waiter.operation->Complete();
    app.Step();
    EXPECT_EQ(waiter.marks, (std::vector<std::string>{"operation@4"}));
    EXPECT_FALSE(h.running());
}

TEST_F(RoutineFixture, StoppingEndsTheRoutineCleanlyEvenFromInsideItself) {
    RoutineHandle h = waiter.StartRoutine(waiter.CoForever());
    app.Step(2);
    waiter.StopRoutine(h);
    EXPECT_FALSE(h.running());
    app.Step(2);
    // The ticks are from the start at frame 0 and from frames 1 and 2. The two frames after the
    // stop add none.
    EXPECT_EQ(waiter.marks.size(), 3u);

    // A routine that stops its own handle must not be destroyed while it is still running.
    waiter.marks.clear();
    waiter.self = waiter.StartRoutine(waiter.CoStopsItself());
    app.Step(3);
    // Started at frame 4, it marks "begin" on frame 5 and stops itself there; frames 6 and 7 would
    // have shown a wrongly resumed routine.
    EXPECT_EQ(waiter.marks, (std::vector<std::string>{"begin@5"}));
    EXPECT_FALSE(waiter.self.running());
}

TEST_F(RoutineFixture, DestroyingTheComponentEndsItsRoutines) {
    RoutineHandle h = waiter.StartRoutine(waiter.CoForever());
    SceneObject::Destroy(&waiter.gameObject());
    app.Step(3);
    EXPECT_FALSE(h.running());
    // The handle alone could report an end while the engine still held the routine, so the
    // engine's own count is checked too.
    EXPECT_EQ(app.engine().routines().RunningCount(), 0u);
}

TEST_F(RoutineFixture, DeactivatingTheObjectEndsItsRoutinesAndAnInactiveOneCannotStartAny) {
    RoutineHandle h = waiter.StartRoutine(waiter.CoForever());
    waiter.gameObject().SetActive(false);
    // No Step lies between, so deactivation ends routines immediately.
    EXPECT_FALSE(h.running());
    RoutineHandle refused = waiter.StartRoutine(waiter.CoForever());
    // A refused start still returns a handle, which reads as not running, so callers need no
    // separate check for failure.
    EXPECT_FALSE(refused.running());
    EXPECT_TRUE(app.LogContains("inactive", LogLevel::Error));
}

}  // namespace
}  // namespace Platform
